#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Notification.h"

namespace br {

// A paid event: the value in millionths of the currency unit.
struct AdValue {
    enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };
    int64_t Value = 0;
    std::string CurrencyCode;
    PrecisionType Precision = PrecisionType::Unknown;
};

// An error of the direct network, only ever used as text.
struct AdError {
    int code = 0;
    std::string message;
};

// A reward earned from a rewarded kind.
struct DirectReward {
    std::string Type;
    double Amount = 0;
};

// An empty advert request (no keywords, no extras).
struct AdRequest {};

// Whether adverts are to be treated as for children.
enum class TagForChildDirectedTreatment { Unspecified, True, False };

// What every advert request carries.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

// Where a banner view sits, and its size in density-independent pixels.
enum class AdPosition { Bottom, BottomLeft, Top, Center };
struct AdSize {
    int width = 320, height = 50;
    static AdSize MediumRectangle() { return {300, 250}; }
};

// Notifications every advert of the direct network raises (from the SDK's thread).
struct DirectAdEvents {
    Notification<AdValue> OnAdPaid;
    Notification<> OnAdImpressionRecorded;
    Notification<> OnAdClicked;
    Notification<> OnAdFullScreenContentOpened;
    Notification<> OnAdFullScreenContentClosed;
};

// A banner or medium-rectangle view. Destroyed views take no more calls.
class BannerView : public DirectAdEvents {
public:
    virtual ~BannerView() = default;
    // Raised once per LoadAd.
    Notification<> OnBannerAdLoaded;
    Notification<AdError> OnBannerAdLoadFailed;
    // Loads into the view; a shown, loaded view is drawn and pays on its impression.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes it from the screen for good.
    virtual void Destroy() = 0;
};

// A loaded full-screen advert (interstitial, rewarded or rewarded interstitial).
class FullScreenAd : public DirectAdEvents {
public:
    virtual ~FullScreenAd() = default;
    // A show that could not happen (already shown, destroyed).
    Notification<AdError> OnAdFullScreenContentFailed;
    // Whether it can still be shown (loaded, not shown yet, not destroyed).
    virtual bool CanShowAd() const = 0;
    // It can no longer be shown.
    virtual void Destroy() = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    // Once; closing it raises OnAdFullScreenContentClosed.
    virtual void Show() = 0;
};

// Rewarded and rewarded-interstitial adverts: the reward handler runs (on the SDK's thread) just
// before the close when the advert was watched to the end.
class RewardedAd : public FullScreenAd {
public:
    virtual void Show(std::function<void(DirectReward)> onReward) = 0;
};

// The direct ad network SDK. Calls on the main thread; completions and notifications may arrive
// on the SDK's own thread.
class DirectAds {
public:
    virtual ~DirectAds() = default;

    // Only has an effect on other platforms than Android.
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    // Applies to every later request.
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // Reads the consent the player gave from the application preferences (IABTCF keys) and starts.
    virtual void Initialize(std::function<void()> onInitialized) = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size,
                                                         AdPosition position) = 0;
    // The anchored adaptive banner size for the current orientation at that width.
    virtual AdSize AnchoredAdaptiveBannerSize(int width) = 0;
    // The full screen width in density-independent pixels.
    virtual int FullWidth() = 0;

    using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    // Completions carry the advert, or an error, or (rarely) neither.
    virtual void LoadInterstitial(const std::string& unit, const AdRequest& request,
                                  InterstitialLoaded done) = 0;
    virtual void LoadRewarded(const std::string& unit, const AdRequest& request, RewardedLoaded done) = 0;
    virtual void LoadRewardedInterstitial(const std::string& unit, const AdRequest& request,
                                          RewardedLoaded done) = 0;

    // Opens the advert inspector; `closed` gets an error when it could not open.
    virtual void OpenAdInspector(std::function<void(std::optional<AdError>)> closed) = 0;
};

} // namespace br
