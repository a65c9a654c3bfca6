#include "ui/RegisterShell.h"

#include "audio/AudioController.h"
#include "audio/AudioManager.h"
#include "audio/PlayingList.h"
#include "audio/SoundManager.h"
#include "platform/engine/TypeRegistry.h"
#include "ui/ActivateOnEnable.h"
#include "ui/DailyReward.h"
#include "ui/DailyRewardDay.h"
#include "ui/FirstLevelInstructions.h"
#include "ui/Popup.h"
#include "ui/RandomImageOnShow.h"
#include "ui/ScaleDownAnim.h"
#include "ui/Setting.h"
#include "ui/SettingBtn.h"
#include "ui/ToastManager.h"
#include "ui/debugTransform.h"

namespace br {

void RegisterShellTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<AudioManager>("AudioManager");
    r.Add<AudioController>("AudioController");
    r.Add<SoundManager>("SoundManager");
    r.Add<PlayingList>("PlayingList");
    r.Add<Popup>("Popup");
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
}

} // namespace br
