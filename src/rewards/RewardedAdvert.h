#pragma once
#include <functional>
#include <string>

namespace br {

// The reward screens' side of the rewarded-advert contract: ask first, then hand over a callback
// that runs only with true, in a later frame, once the reward was earned.

// True when the ad manager is present and has a rewarded advert loaded now.
bool RewardedAdReady();
// Hands the callback to the ad manager with the placement; nothing happens without a manager.
void ShowRewardedAd(std::function<void(bool)> onReward, const std::string& placement);
// The not-available reaction of the store, the payout and the progress reward.
void ToastAdNotAvailable();
// Sends `designName` as a game analytics design event and `cloudName` as a cloud event.
void SendDesignAndCloudEvent(const std::string& designName, const std::string& cloudName);

} // namespace br
