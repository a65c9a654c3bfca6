/*
 * Adds the interface components to the shared type registry, each under a text name spelled
 * exactly like its class. The classes' own Register functions describe fields and methods; this
 * list supplies the type names.
 */
#include "ui/RegisterShell.h"

#include "platform/engine/TypeRegistry.h"
#include "ui/ActivateOnEnable.h"
#include "ui/AffordableLook.h"
#include "ui/ButtonClickHandler.h"
#include "ui/ButtonController.h"
#include "ui/ButtonManager.h"
#include "ui/ButtonPanelActivator.h"
#include "ui/CheckInternet.h"
#include "ui/DailyReward.h"
#include "ui/DailyRewardDay.h"
#include "ui/DelayActive.h"
#include "ui/FirstLevelGuide.h"
#include "ui/FirstLevelInstructions.h"
#include "ui/LevelStars.h"
#include "ui/MainMenuScript.h"
#include "ui/PanelEntrance.h"
#include "ui/PanelManager.h"
#include "ui/Popup.h"
#include "ui/RandomImageOnShow.h"
#include "ui/RateusHandler.h"
#include "ui/RoomWhileShown.h"
#include "ui/ScaleDownAnim.h"
#include "ui/Setting.h"
#include "ui/SettingBtn.h"
#include "ui/ToastManager.h"
#include "ui/UIManager.h"
#include "ui/debugTransform.h"
#include "ui/rmanger.h"

namespace br {

// A new interface component needs its header above and a line here. The name is plain text that
// the compiler cannot compare with the class, so a misspelling still builds.
void RegisterShellTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<UIManager>("UIManager");
    r.Add<PanelManager>("PanelManager");
    r.Add<ButtonClickHandler>("ButtonClickHandler");
    r.Add<ButtonPanelActivator>("ButtonPanelActivator");
    r.Add<DelayActive>("DelayActive");
    // No header above carries this name; the class is declared in one that is named differently.
    r.Add<MyClass>("MyClass");
    r.Add<ButtonController>("ButtonController");
    r.Add<ButtonManager>("ButtonManager");
    r.Add<MainMenuScript>("MainMenuScript");
    r.Add<Popup>("Popup");
    // The second type argument gives Popup as the base, since Setting's own Register lists only
    // the fields it adds. Popup is added one line earlier, so the base is already present.
    r.Add<Setting, Popup>("Setting");
    r.Add<SettingBtn>("SettingBtn");
    r.Add<ToastManager>("ToastManager");
    r.Add<ScaleDownAnim>("ScaleDownAnim");
    r.Add<RandomImageOnShow>("RandomImageOnShow");
    r.Add<debugTransform>("debugTransform");
    r.Add<DailyRewardDay>("DailyRewardDay");
    r.Add<DailyReward>("DailyReward");
    r.Add<ActivateOnEnable>("ActivateOnEnable");
    r.Add<FirstLevelInstructions>("FirstLevelInstructions");
    r.Add<FirstLevelGuide>("FirstLevelGuide");
    r.Add<PanelEntrance>("PanelEntrance");
    r.Add<LevelStars>("LevelStars");
    r.Add<AffordableLook>("AffordableLook");
    r.Add<RoomWhileShown>("RoomWhileShown");
    r.Add<CheckInternet>("CheckInternet");
    r.Add<RateusHandler>("RateusHandler");
    r.Add<rmanger>("rmanger");
}

} // namespace br
