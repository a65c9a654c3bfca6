#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/services/DirectAds.h"

namespace br {

template <class T> class TypeBuilder;

// The second advert network, on the direct ad network SDK: one hidden banner, an interstitial, a
// rewarded advert and a rewarded interstitial loaded from the start; shows gated by the remote
// switches; show and failure events to both analytics back ends; paid events to the attribution
// report. The newest instance takes the slot; it persists across scene loads.
class GoogleAdMobController : public Component {
public:
    // The newest controller.
    static inline Ref<GoogleAdMobController> instance;
    // The placement of the last rewarded or rewarded-interstitial show.
    static inline std::string _currentRewardPlacement;

    // Held; no operation reads it.
    int BannnerRefreshTimer = 20;
    // Held; no operation uses it.
    float bannertimmer = 0;
    // Deployment settings: empty ones are filled from the settings' "deployment.direct".
    std::string bannerID;
    std::string rectbannerID;
    std::string interstitialID;
    std::string rewardAdUnitId;
    std::string rewardInterstitialAdUnitId;
    // Held; no operation reads them.
    const std::chrono::hours APPOPEN_TIMEOUT{4};
    std::chrono::system_clock::time_point appOpenExpireTime{};
    std::shared_ptr<FullScreenAd> appOpenAd; // never loaded
    float deltaTime = 0;

    // The current banner and medium rectangle, or none; kept after they are destroyed.
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<BannerView> rectbannerView;
    // The last advert of each kind that loaded; kept after it is destroyed.
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<RewardedAd> rewardedInterstitialAd;
    // Test devices of the request configuration: "SIMULATOR" from the start.
    std::vector<std::string> deviceIds;
    // The callback of the last rewarded advert shown.
    std::function<void(bool)> RewardAction;
    // A reward earned and not yet handed over (rewarded / rewarded interstitial).
    bool giveReward = false;
    bool giveRewardInter = false;

    static void Register(TypeBuilder<GoogleAdMobController>& t);
    void Awake() override;
    void Start() override;
    void Update() override;

    // Shows the banner view, or requests one (which ends hidden) when there is none.
    void ShowBanner();
    // Only while Banner_Ads_Status is on.
    void HideBanner();
    // Destroys the banner view when there is one (the reference stays).
    void DestroyBannerAd();
    // Destroys the banner view, then requests a new one (hidden).
    void RefreshBanner();
    // Only while MRectBanner_Ads_Status is on.
    void ShowRectBanner();
    // Only while MRectBanner_Ads_Status is on; not hidden after loading.
    void RequestRectBannerAd();
    void DestroyRectBannerAd();
    // Replaces the banner view with a new one, loaded and hidden.
    void RequestBannerAd();
    // Start one load each; a load error is only logged (no retry).
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    // An advert of the kind is held and the SDK says it can be shown.
    bool isInterAvailable();
    bool isRewardedAdLoaded();
    // No pacing; a show that finds nothing sends the failure events and loads again.
    void ShowInterstitialAd(const std::string& _placement);
    // Destroys the held interstitial (the reference stays).
    void DestroyInterstitialAd();
    // Falls back to the rewarded interstitial when no rewarded advert can be shown; `Reward`
    // runs only for the rewarded advert, with true, in the next frame update.
    void ShowRewardAd(std::function<void(bool)> Reward, const std::string& _placement);
    // Shows a held rewarded interstitial without asking whether it can be; its reward runs no callback.
    void ShowRewardedInterstitialAd(const std::string& _placement);
    // Opens the SDK's advert inspector and logs how it closed.
    void OpenAdInspector();
    // Always true.
    bool isRamAvailable();
    // Empty: the consent step calls it when the SDK reports its start.
    void InitializeAds();

private:
    enum class Kind { Interstitial, Rewarded, RewardedInterstitial };
    void AttachBannerEvents(BannerView& view, bool rect);
    void AttachFullScreenEvents(FullScreenAd& ad, Kind kind);
    void Reload(Kind kind);
    // The load callback of a full-screen advert of `kind`: logs the outcome, reports a load that
    // brought neither an advert nor an error, and holds a loaded advert in `held`.
    template <class Ad> auto WhenLoaded(Kind kind, std::shared_ptr<Ad> GoogleAdMobController::*held);
    std::function<void(AdValue)> paidHandler_;
};

} // namespace br
