/*
 * Switches the win, lose and instruction panels: Start hides all three, and WinFunctions or
 * LoseFunctions later shows one. Neither hides the other's panel.
 */
#include "ui/PanelManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void PanelManager::Register(TypeBuilder<PanelManager>& t) {
    t.Static("instance", &instance);
    t.Field("WinPanel", &PanelManager::WinPanel);
    t.Field("LosePanel", &PanelManager::LosePanel);
    t.Field("InstrPanel", &PanelManager::InstrPanel);
    t.Method("WinFunctions", &PanelManager::WinFunctions);
    t.Method("LoseFunctions", &PanelManager::LoseFunctions);
}

void PanelManager::Awake() {
    ClaimFirst(instance, this);
}

void PanelManager::Start() {
    // A panel shown before Start runs is hidden again here, so WinFunctions and LoseFunctions last
    // only when called afterwards.
    WinPanel.Call(&GameObject::SetActive, false);
    LosePanel.Call(&GameObject::SetActive, false);
    InstrPanel.Call(&GameObject::SetActive, false);
}

void PanelManager::WinFunctions() {
    WinPanel.Call(&GameObject::SetActive, true);
}
void PanelManager::LoseFunctions() {
    LosePanel.Call(&GameObject::SetActive, true);
}

} // namespace br
