/*
 * Answers from a flag the mediation manager keeps, without asking the SDK whether an advert is
 * ready at this moment.
 */
#include "ads/RewardedAdsController.h"

#include "ads/MaxAdsManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {

void RewardedAdsController::Register(TypeBuilder<RewardedAdsController>& t) {
    t.Static("Instance", &Instance);
    t.Method("isRewardedAvailable", &RewardedAdsController::isRewardedAvailable);
}

void RewardedAdsController::Awake() {
    world().DontDestroyOnLoad(&gameObject());
    ClaimFirst(Instance, this);
}

bool RewardedAdsController::isRewardedAvailable() {
    // With no manager in the slot the answer is false.
    MaxAdsManager* ads = MaxAdsManager::Insatance.Get();
    return ads && ads->IsRewardedLoaded;
}

} // namespace br
