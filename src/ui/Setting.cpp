/*
 * Carries out the settings popup's button actions and refreshes its privacy row on each opening.
 * The toggles themselves are handled by SettingBtn; this class only reads the music switch.
 */
#include "ui/Setting.h"

#include <string>

#include "ads/UmpManager.h"
#include "audio/AudioController.h"
#include "core/UserData.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/Deployment.h"
#include "platform/services/Services.h"
#include "ui/SettingBtn.h"

namespace br {

void Setting::Register(TypeBuilder<Setting>& t) {
    t.Field("_listBtn", &Setting::_listBtn);
    t.Field("_privacyChoices", &Setting::_privacyChoices);
    t.Method("SetUpSettingPopup", &Setting::SetUpSettingPopup);
    t.Method("CloseSetting", &Setting::CloseSetting);
    t.Method("OnClickClose", &Setting::OnClickClose);
    t.Method("OnClickPrivacyPolicy", &Setting::OnClickPrivacyPolicy);
    t.Method("OnClickPrivacyChoices", &Setting::OnClickPrivacyChoices);
}

void Setting::SetUpSettingPopup() {
    // Any stored value other than 1 counts as off. OnEnable does not call this, so opening the
    // popup leaves the music as it is.
    if (UserData::_isMusic == 1)
        AudioController::Instance.Call(&AudioController::PlayMusic, true);
    else
        AudioController::Instance.Call(&AudioController::StopMusic);
}

void Setting::CloseSetting() {
    gameObject().SetActive(false);
}

void Setting::OnClickClose() {}

void Setting::OnEnable() {
    Popup::OnEnable();
    // Asked again at each opening, so the row follows a change in whether choices are offered.
    _privacyChoices.Call(&GameObject::SetActive, UmpManager::PrivacyChoicesOffered());
}

void Setting::OnClickPrivacyChoices() {
    // The consent manager is looked up at the tap, not held; without one the tap only logs a
    // warning and the popup stays as it is.
    if (auto* consent = world().FindObjectOfType<UmpManager>())
        consent->ShowPrivacyChoices();
    else
        Log::Warning("Privacy choices: no consent manager");
}

void Setting::OnClickPrivacyPolicy() {
    Services::Web().OpenURL(Deployment::Value(world(), "privacyPolicyUrl"));
}

} // namespace br
