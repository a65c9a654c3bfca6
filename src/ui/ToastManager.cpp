/*
 * Shows one message at a time, with isDisplaying as the gate: ShowToast sets it and schedules
 * HideToast, which clears it. Update feeds save problems into the same path.
 */
#include "ui/ToastManager.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/store/PlayerPrefs.h"

namespace br {

void ToastManager::Register(TypeBuilder<ToastManager>& t) {
    t.Field("toastText", &ToastManager::toastText);
    t.Field("toastPanel", &ToastManager::toastPanel);
    t.Field("displayTime", &ToastManager::displayTime);
    t.Field("isDisplaying", &ToastManager::isDisplaying);
    t.Static("instance", &ToastManager::instance);
    t.Method("ShowToast", &ToastManager::ShowToast);
    t.Method("HideToast", &ToastManager::HideToast);
}

void ToastManager::Start() {
    ClaimNewest(instance, this);
}

void ToastManager::Update() {
    // Tested before the problem is taken, because ShowToast would drop the message while another
    // is up; this way it waits for a later frame. The instance test leaves the report to the
    // published manager.
    if (isDisplaying || instance.Get() != this) return;
    std::string problem = PlayerPrefs::TakeSaveProblem();
    if (!problem.empty()) ShowToast("Progress cannot be saved: " + problem);
}

void ToastManager::ShowToast(const std::string& message) {
    if (isDisplaying) return;
    isDisplaying = true;
    toastText.With([&](Text& label) { label.text = message; });
    toastPanel.Call(&GameObject::SetActive, true);
    // The method is named as text, so it must stay in step with HideToast.
    Invoke("HideToast", displayTime);
}

void ToastManager::HideToast() {
    isDisplaying = false;
    toastPanel.Call(&GameObject::SetActive, false);
}

} // namespace br
