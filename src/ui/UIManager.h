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
    static inline Ref<UIManager> Instance;

    Ref<GameObject> tapToPlayBtn;
    Ref<GameObject> RestartBtn;
    Ref<GameObject> settingPanel;
    Ref<GameObject> gamePlayMenuPanel;
    Ref<GameObject> gamePlayHudPanel;
    Ref<GameObject> gamePlayCashBar;
    Ref<GameObject> winPanel;
    Ref<GameObject> losePanel;
    Ref<GameObject> weaponStore;
    Ref<GameObject> rewardPanel;
    Ref<GameObject> Rate_Us_Panel;
    Ref<GameObject> Bonus_Weapon_Panel;
    Ref<GameObject> NothanksBtnLoading;
    Ref<Image> refImg;
    Ref<GameObject> DoneBtn;
    Ref<Text> cashBarText;

    static void Register(TypeBuilder<UIManager>& t);
    void Awake() override;

    // Shows (true) or hides the panel the exact, case-sensitive name selects; other names do nothing.
    void PanelToActiveDeActive(const std::string& panelName, bool status);
    void HideBtnNothanks();
    void OpenSettings();
    void HideGameplayMenu();

    // The object a panel name selects, or null for a name outside the table.
    GameObject* PanelByName(const std::string& panelName) const;
};

} // namespace br
