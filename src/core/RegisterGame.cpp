#include "core/RegisterGame.h"

#include "ads/RegisterAds.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/LoadCurrentLevel.h"
#include "core/LoadingScene.h"
#include "opponents/RegisterOpponents.h"
#include "player/RayCaster.h"
#include "player/RegisterPlayer.h"
#include "rewards/RegisterRewards.h"
#include "ui/ButtonClickHandler.h"
#include "ui/ButtonController.h"
#include "ui/ButtonManager.h"
#include "ui/MainMenuScript.h"
#include "ui/ButtonPanelActivator.h"
#include "ui/DelayActive.h"
#include "ui/PanelManager.h"
#include "ui/RegisterShell.h"
#include "ui/UIManager.h"
#include "core/UserData.h"
#include "platform/engine/TypeRegistry.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/Firebasecall.h"

namespace br {

void RegisterGameTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<UserData>("UserData");
    r.Add<GameManager>("GameManager");
    r.Add<LevelManager>("LevelManager");
    r.Add<LoadingScene>("LoadingScene");
    r.Add<LoadCurrentLevel>("LoadCurrentLevel");
    r.Add<UIManager>("UIManager");
    r.Add<PanelManager>("PanelManager");
    r.Add<ButtonClickHandler>("ButtonClickHandler");
    r.Add<ButtonPanelActivator>("ButtonPanelActivator");
    r.Add<DelayActive>("DelayActive");
    r.Add<MyClass>("MyClass");
    r.Add<ButtonController>("ButtonController");
    r.Add<RayCaster>("RayCaster");
    r.Add<ButtonManager>("ButtonManager");
    r.Add<MainMenuScript>("MainMenuScript");
    r.Add<Firebasecall>("Firebasecall");
    r.Add<AnalyticsManager>("AnalyticsManager");
    RegisterShellTypes();
    RegisterOpponentsTypes();
    RegisterPlayerTypes();
    RegisterAdsTypes();
    RegisterRewardsTypes();
}

} // namespace br
