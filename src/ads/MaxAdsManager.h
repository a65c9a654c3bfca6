#pragma once
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/AdMediation.h"
#include "platform/services/Notification.h"

namespace br {

template <class T> class TypeBuilder;

// The game's main advert manager, on the ad mediation SDK: keeps an interstitial, a rewarded
// advert, a banner and an app-open advert loaded, retries failed loads, paces interstitials by the
// remote switches, hands rewards to their callbacks in the next frame, shows an app-open advert
// on resume and reports paid impressions. The first instance keeps the slot; it persists.
class MaxAdsManager : public Component {
public:
    // The first manager created; it keeps the slot for the whole run.
    static inline Ref<MaxAdsManager> Insatance;
    // A full-screen advert of either network was shown since the last resume (suppresses the
    // next app-open advert).
    static inline bool IsInterPresent = false;
    // Held; no operation reads it.
    static inline bool isInterstialAdPresent = false;

    // Deployment settings: empty ones are filled from the settings' "deployment.mediation".
    std::string MaxSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    std::string AppOpenAdUnitId;
    // The banner's unit when left empty.
    std::string MRecAdUnitId;

    // True from the first finished rewarded load on; never back.
    bool IsRewardedLoaded = false;
    // No medium rectangle is ever created, so it stays false.
    bool isMRECLoaded = false;
    // The last banner load succeeded.
    bool isBannerLoaded = false;
    // Flipped by ToggleBannerVisibility only.
    bool isBannerShowing = false;
    // Held; no operation uses it.
    bool isMRecShowing = false;
    // Consecutive failed loads; 0 after a success. The retry waits 2^n s (rewarded: at most 64 s).
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    // A setting no operation uses.
    bool isAdaptiveBanner = true;
    // Interstitial pacing timer, seconds of game time; runs only in paced mode (Frequency_Count 1).
    float time = 0;
    // The callback of the last rewarded advert shown.
    std::function<void(bool)> RewardAction;
    // A reward was earned and is handed to the callback by the next frame update.
    bool giveReward = false;

    static void Register(TypeBuilder<MaxAdsManager>& t);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Returns at once; shows one only when the switches and the pacing allow and one is loaded.
    void ShowInterstitial(const std::string& _placement);
    // Returns at once. `Reward` runs only with true, in the frame update after the reward was
    // earned; never when the advert is closed early, fails, or is not loaded, nor when the
    // rewarded switch is off. A show that finds no advert keeps the earlier callback.
    void ShowRewardedAd(std::function<void(bool)> Reward, const std::string& _placement);
    // Asks the SDK now.
    bool IsRewardedlReady();
    // Asks the SDK now; no caller.
    bool IsInterstitialReady();
    // Shows the banner and sends "Max_Banner_Shown".
    void ShowBanner();
    // Show or hide the banner, nothing else.
    void ShowMaxBanner();
    void HideBanner();
    // Hides the banner when isBannerShowing, else shows it; then flips isBannerShowing.
    void ToggleBannerVisibility();
    // Hides the SDK's medium rectangle and destroys the direct network's one (its reference stays).
    void HideMREC();
    // Opens the SDK's debugging screen.
    void ShowMaxDebuger();
    // Starts (or restarts) the SDK with that has-user-consent flag.
    void InitializeMaxSdk(bool isAdPersonalized);
    // App-open set-up: handlers once, then a load.
    void LoadAppOpen();
    // Shows a loaded app-open advert, else starts loading one.
    void ShowAdIfReady();
    // Interstitial set-up: handlers once, then the first load.
    void InitializeInterstitialAds();
    // Rewarded set-up: handlers once, then the first load.
    void InitializeRewardedAds();
    // Banner set-up: created at the bottom centre, loaded, not shown.
    void InitializeBannerAds();
    // One load of the kind's unit (also the delayed retries).
    void LoadInterstitial();
    void LoadRewardedAd();

private:
    void OnSdkInitialized();
    void OnAdRevenuePaidEvent(const MaxAdInfo& info);

    Subscriptions subscriptions_;
    bool initHandler_ = false, interHandlers_ = false, rewardedHandlers_ = false, bannerHandlers_ = false,
         appOpenHandlers_ = false;
};

} // namespace br
