/*
 * Gives the reward screens one way to reach the advert manager, the toast and the two analytics
 * services. A caller asks RewardedAdReady first, toasts when it says no, and otherwise passes its
 * callback to ShowRewardedAd.
 */
#include "rewards/RewardedAdvert.h"

#include "ads/MaxAdsManager.h"
#include "platform/services/Services.h"
#include "telemetry/Firebasecall.h"
#include "ui/ToastManager.h"

namespace br {

bool RewardedAdReady() {
    // A missing manager counts as no advert, so callers need no check of their own.
    MaxAdsManager* ads = MaxAdsManager::Insatance.Get();
    return ads && ads->IsRewardedlReady();
}

void ShowRewardedAd(std::function<void(bool)> onReward, const std::string& placement) {
    MaxAdsManager::Insatance.Call(&MaxAdsManager::ShowRewardedAd, std::move(onReward), placement);
}

void ToastAdNotAvailable() {
    ToastManager::instance.Call(&ToastManager::ShowToast, std::string("Ad not Available"));
}

void SendDesignAndCloudEvent(const std::string& designName, const std::string& cloudName) {
    Services::Game().NewDesignEvent(designName);
    Firebasecall::Instance.Call(&Firebasecall::Event, cloudName);
}

} // namespace br
