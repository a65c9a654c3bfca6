#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace br {

template <class T> class TypeBuilder;

// The play scene's panel switcher: holds every screen panel and switches seven of them by name.
// The newest instance takes the slot. Other parts act on its fields directly through the slot.
class UIManager : public Component {
public:
    // The newest panel switcher made, or empty once it is gone.
    static inline Ref<UIManager> Instance;

    // The tap-to-play prompt ("InstructionPanel"); hidden when play starts.
    Ref<GameObject> tapToPlayBtn;
    // The restart button, shown once play has started.
    Ref<GameObject> RestartBtn;
    // The settings popup ("Settings_PopUp").
    Ref<GameObject> settingPanel;
    // The in-play menu ("GamePlay_Menu").
    Ref<GameObject> gamePlayMenuPanel;
    // The in-play heads-up display ("GamePlay_HUD").
    Ref<GameObject> gamePlayHudPanel;
    // The cash bar ("Cash_Bar").
    Ref<GameObject> gamePlayCashBar;
    // The level-complete panel.
    Ref<GameObject> winPanel;
    // The level-failed panel.
    Ref<GameObject> losePanel;
    // The knife store ("Weapon_Store").
    Ref<GameObject> weaponStore;
    // The daily-reward panel ("DailyReward").
    Ref<GameObject> rewardPanel;
    // The star panel of the rating prompt.
    Ref<GameObject> Rate_Us_Panel;
    // The bonus knife's offer panel.
    Ref<GameObject> Bonus_Weapon_Panel;
    // The "no thanks" button hidden by HideBtnNothanks.
    Ref<GameObject> NothanksBtnLoading;
    // Kept for the scene; nothing reads it.
    Ref<Image> refImg;
    // Kept for the scene; nothing reads it.
    Ref<GameObject> DoneBtn;
    // Kept for the scene; nothing reads it (the managers have cash labels of their own).
    Ref<Text> cashBarText;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<UIManager>& t);
    // Takes the instance slot from any earlier one.
    void Awake() override;

    // Shows (true) or hides the panel the exact, case-sensitive name selects; other names do nothing.
    void PanelToActiveDeActive(const std::string& panelName, bool status);
    // Hides the "no thanks" button.
    void HideBtnNothanks();
    // Shows the settings popup.
    void OpenSettings();
    // Hides the in-play menu.
    void HideGameplayMenu();

    // The object a panel name selects, or null for a name outside the table.
    GameObject* PanelByName(const std::string& panelName) const;
};

} // namespace br
