/*
 * Keeps a cash total in PlayerPrefs. RewardedAdWatched hands newCash to AddCash when the pending
 * kind is cash. These values and methods are static, so callers need no instance.
 */
#include "ads/Data_GP.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/store/PlayerPrefs.h"

namespace br {
namespace {
// Must stay in the enum's order, since a name's index is its value: doubleReward is 4 in both.
const char* const kAdsTypeNames[] = {"cash",         "add10mints",  "switchvehicle", "store",
                                     "doubleReward", "unlockLevel", "completeMode",  "_modeLevel",
                                     "_resetCar",    "skipLevel",   "claimReward",   "revive"};
} // namespace

std::span<const char* const> EnumNames(AdsType*) {
    return kAdsTypeNames;
}

void Data_GP::Register(TypeBuilder<Data_GP>& t) {
    t.Static("newCash", &newCash);
    t.Static("_adstype", &_adstype);
    t.Method("RewardedAdWatched", &Data_GP::RewardedAdWatched);
    t.Method("AddCash", &Data_GP::AddCash);
}

void Data_GP::Awake() {
    world().DontDestroyOnLoad(&gameObject());
}

void Data_GP::RewardedAdWatched() {
    if (_adstype == AdsType::cash) AddCash(newCash);
}

// Stores before notifying, so a listener reads the new total: 30 stored plus 20 gives 50.
void Data_GP::AddCash(int amount) {
    PlayerPrefs::SetInt("Cash", PlayerPrefs::GetInt("Cash", 0) + amount);
    if (!_updateCashText.empty()) _updateCashText.Invoke();
}

} // namespace br
