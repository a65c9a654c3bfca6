/*
 * Shows and hides the play scene's panels, either by a text name through PanelByName or by small
 * methods fixed to one panel. The references come from scene data, and the static slot lets other
 * code reach them.
 */
#include "ui/UIManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void UIManager::Register(TypeBuilder<UIManager>& t) {
    t.Static("Instance", &Instance);
    t.Field("tapToPlayBtn", &UIManager::tapToPlayBtn);
    t.Field("RestartBtn", &UIManager::RestartBtn);
    t.Field("settingPanel", &UIManager::settingPanel);
    t.Field("gamePlayMenuPanel", &UIManager::gamePlayMenuPanel);
    t.Field("gamePlayHudPanel", &UIManager::gamePlayHudPanel);
    t.Field("gamePlayCashBar", &UIManager::gamePlayCashBar);
    t.Field("winPanel", &UIManager::winPanel);
    t.Field("losePanel", &UIManager::losePanel);
    t.Field("weaponStore", &UIManager::weaponStore);
    t.Field("rewardPanel", &UIManager::rewardPanel);
    t.Field("Rate_Us_Panel", &UIManager::Rate_Us_Panel);
    t.Field("Bonus_Weapon_Panel", &UIManager::Bonus_Weapon_Panel);
    t.Field("NothanksBtnLoading", &UIManager::NothanksBtnLoading);
    t.Field("refImg", &UIManager::refImg);
    t.Field("DoneBtn", &UIManager::DoneBtn);
    t.Field("cashBarText", &UIManager::cashBarText);
    t.Method("PanelToActiveDeActive", &UIManager::PanelToActiveDeActive);
    t.Method("HideBtnNothanks", &UIManager::HideBtnNothanks);
    t.Method("OpenSettings", &UIManager::OpenSettings);
    t.Method("HideGameplayMenu", &UIManager::HideGameplayMenu);
}

void UIManager::Awake() {
    ClaimNewest(Instance, this);
}

// The names are fixed text and need not resemble the field: "InstructionPanel" gives tapToPlayBtn.
// The win, lose, rating and bonus panels have no name here, so they are reached through their
// fields.
GameObject* UIManager::PanelByName(const std::string& name) const {
    if (name == "InstructionPanel") return tapToPlayBtn.Get();
    if (name == "Settings_PopUp") return settingPanel.Get();
    if (name == "Cash_Bar") return gamePlayCashBar.Get();
    if (name == "Weapon_Store") return weaponStore.Get();
    if (name == "GamePlay_Menu") return gamePlayMenuPanel.Get();
    if (name == "DailyReward") return rewardPanel.Get();
    if (name == "GamePlay_HUD") return gamePlayHudPanel.Get();
    return nullptr;
}

void UIManager::PanelToActiveDeActive(const std::string& panelName, bool status) {
    // An unknown name and an empty reference both give null, so either one leaves everything
    // unchanged.
    if (GameObject* panel = PanelByName(panelName)) panel->SetActive(status);
}

void UIManager::HideBtnNothanks() {
    // One-way: no method here shows this button again.
    NothanksBtnLoading.Call(&GameObject::SetActive, false);
}
void UIManager::OpenSettings() {
    // Has the same effect as PanelToActiveDeActive with "Settings_PopUp" and true, without the
    // name lookup.
    settingPanel.Call(&GameObject::SetActive, true);
}
void UIManager::HideGameplayMenu() {
    // Matches PanelToActiveDeActive with "GamePlay_Menu" and false; showing the menu again goes
    // through that method or the field.
    gamePlayMenuPanel.Call(&GameObject::SetActive, false);
}

} // namespace br
