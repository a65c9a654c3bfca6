/*
 * Adds the six reward component types to the type registry, each under a text name equal to its
 * class name; ConfettiBurst is the one entry that also passes Graphic as a second type.
 */
#include "rewards/RegisterRewards.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "rewards/ConfettiBurst.h"
#include "rewards/LevelCompletePanel.h"
#include "rewards/PlayerCurrentWeapon.h"
#include "rewards/RandomWeaponSelector.h"
#include "rewards/WeaponStore.h"
#include "rewards/WinRewardController.h"

namespace br {

void RegisterRewardsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<WeaponStore>("WeaponStore");
    r.Add<PlayerCurrentWeapon>("PlayerCurrentWeapon");
    r.Add<LevelCompletePanel>("LevelCompletePanel");
    r.Add<WinRewardController>("WinRewardController");
    r.Add<RandomWeaponSelector>("RandomWeaponSelector");
    r.Add<ConfettiBurst, Graphic>("ConfettiBurst");
}

} // namespace br
