#pragma once
#include <string>

#include "platform/engine/Color.h"
#include "platform/services/Notification.h"

namespace br {

// What the mediation SDK tells about an advert in its notifications. The unit identifier is a
// deployment setting: pass it on, never log it.
struct MaxAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat; // "INTER", "REWARDED", "BANNER", "MREC", "APPOPEN"
    std::string networkName;
    std::string placement;
    double revenue = 0; // US dollars
};

// A failed load or display; only ever used as text.
struct MaxErrorInfo {
    int code = 0;
    std::string message;
};

// The reward of a watched rewarded advert.
struct MaxReward {
    std::string label;
    int amount = 0;
};

// Where a banner sits on the screen.
enum class MaxBannerPosition { TopCenter, BottomCenter };

// The ad mediation SDK. Calls are made on the main thread; every notification may arrive on a
// thread of the SDK's own.
class AdMediation {
public:
    // Notifications of one full-screen advert kind.
    struct FullScreenEvents {
        Notification<std::string, MaxAdInfo> loaded;        // unit, advert
        Notification<std::string, MaxErrorInfo> loadFailed; // unit, error
        Notification<std::string, MaxAdInfo> displayed;
        Notification<std::string, MaxAdInfo> clicked;
        Notification<std::string, MaxAdInfo> hidden;
        Notification<std::string, MaxErrorInfo, MaxAdInfo> displayFailed;
        Notification<std::string, MaxAdInfo> revenuePaid;
    };
    // Notifications of the banner.
    struct BannerEvents {
        Notification<std::string, MaxAdInfo> loaded;
        Notification<std::string, MaxErrorInfo> loadFailed;
        Notification<std::string, MaxAdInfo> clicked;
        Notification<std::string, MaxAdInfo> revenuePaid;
        Notification<std::string, MaxAdInfo> expanded;
        Notification<std::string, MaxAdInfo> collapsed;
    };

    virtual ~AdMediation() = default;

    // Raised once for every InitializeSdk, when the SDK is ready.
    Notification<> sdkInitialized;
    // The notifications of each advert kind.
    FullScreenEvents interstitial;
    FullScreenEvents rewarded;
    // Raised just before the rewarded advert's hidden notification when it was watched to the end.
    Notification<std::string, MaxReward, MaxAdInfo> rewardReceived;
    FullScreenEvents appOpen;
    BannerEvents banner;

    // The key is a deployment setting: kept, never recorded.
    virtual void SetSdkKey(const std::string& key) = 0;
    // Used by the next InitializeSdk.
    virtual void SetHasUserConsent(bool consent) = 0;
    // Starts (or restarts) the SDK; sdkInitialized follows.
    virtual void InitializeSdk() = 0;
    // Opens the SDK's debugging screen over the game.
    virtual void ShowMediationDebugger() = 0;

    // A load ends in `loaded` or `loadFailed` of the kind; showing ends in `hidden` or `displayFailed`.
    virtual void LoadInterstitial(const std::string& unit) = 0;
    // Whether an interstitial of that unit is loaded and not yet shown; asks the SDK now.
    virtual bool IsInterstitialReady(const std::string& unit) = 0;
    virtual void ShowInterstitial(const std::string& unit, const std::string& placement) = 0;

    // As for the interstitial; a rewarded advert watched to the end raises rewardReceived.
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) = 0;
    virtual void ShowRewardedAd(const std::string& unit, const std::string& placement) = 0;

    // A banner is created hidden; it loads on LoadBanner and is drawn only while shown.
    virtual void CreateBanner(const std::string& unit, MaxBannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;
    virtual void LoadBanner(const std::string& unit) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void HideMRec(const std::string& unit) = 0;

    // As for the interstitial.
    virtual void LoadAppOpenAd(const std::string& unit) = 0;
    virtual bool IsAppOpenAdReady(const std::string& unit) = 0;
    virtual void ShowAppOpenAd(const std::string& unit) = 0;
};

} // namespace br
