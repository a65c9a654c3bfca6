/*
 * Gathers the registration of the game's component types into one call. The core types are added
 * here directly, while the telemetry, shell, sound, opponent, player, advert and reward modules
 * each add their own through a function, so a new type in one of those belongs in that module's
 * function.
 */
#include "core/RegisterGame.h"

#include "ads/RegisterAds.h"
#include "audio/RegisterSounds.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/LoadCurrentLevel.h"
#include "core/LoadingScene.h"
#include "core/UserData.h"
#include "opponents/RegisterOpponents.h"
#include "platform/engine/TypeRegistry.h"
#include "player/RegisterPlayer.h"
#include "rewards/RegisterRewards.h"
#include "telemetry/RegisterTelemetry.h"
#include "ui/RegisterShell.h"

namespace br {

void RegisterGameTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<UserData>("UserData");
    r.Add<GameManager>("GameManager");
    r.Add<LevelManager>("LevelManager");
    r.Add<LoadingScene>("LoadingScene");
    r.Add<LoadCurrentLevel>("LoadCurrentLevel");
    RegisterTelemetryTypes();
    RegisterShellTypes();
    RegisterSoundsTypes();
    RegisterOpponentsTypes();
    RegisterPlayerTypes();
    RegisterAdsTypes();
    RegisterRewardsTypes();
}

} // namespace br
