/*
 * Runs the adverts of the mediation SDK: interstitial, rewarded, banner and app-open. Awake
 * completes the key and unit ids, Start begins the SDK, and its initialised event attaches the
 * handlers and asks for the first loads. From then on the handlers drive the interstitial and
 * rewarded cycle, loading again after a close or a failure. Update hands over earned rewards and
 * advances `time`, which spaces the interstitials in paced mode. IsInterPresent, also set by
 * GoogleAdMobController, keeps the resume after a full-screen advert from opening an app-open one.
 */
#include "ads/MaxAdsManager.h"

#include <algorithm>
#include <cmath>

#include "ads/Data_GP.h"
#include "ads/GoogleAdMobController.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/Deployment.h"
#include "platform/services/MainThreadHandler.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/Firebasecall.h"
#include "telemetry/MaxRevenueReport.h"

namespace br {
namespace {

// Joins code and message with a space: code 7 with message "timeout" gives "7 timeout".
std::string ErrorText(const MaxErrorInfo& e) {
    return std::to_string(e.code) + " " + e.message;
}

// A value set on the component is kept; only an empty field is looked up, with "mrec" read as
// "mediation.mrec".
void FillFromSettings(World& world, std::string& field, const char* path) {
    if (field.empty()) field = Deployment::Value(world, std::string("mediation.") + path);
}

} // namespace

void MaxAdsManager::Register(TypeBuilder<MaxAdsManager>& t) {
    t.Static("Insatance", &Insatance);
    t.Static("IsInterPresent", &IsInterPresent);
    t.Static("isInterstialAdPresent", &isInterstialAdPresent);
    t.Field("MaxSdkKey", &MaxAdsManager::MaxSdkKey);
    t.Field("InterstitialAdUnitId", &MaxAdsManager::InterstitialAdUnitId);
    t.Field("RewardedAdUnitId", &MaxAdsManager::RewardedAdUnitId);
    t.Field("BannerAdUnitId", &MaxAdsManager::BannerAdUnitId);
    t.Field("AppOpenAdUnitId", &MaxAdsManager::AppOpenAdUnitId);
    t.Field("MRecAdUnitId", &MaxAdsManager::MRecAdUnitId);
    t.Field("IsRewardedLoaded", &MaxAdsManager::IsRewardedLoaded);
    t.Field("isMRECLoaded", &MaxAdsManager::isMRECLoaded);
    t.Field("isBannerLoaded", &MaxAdsManager::isBannerLoaded);
    t.Field("isBannerShowing", &MaxAdsManager::isBannerShowing);
    t.Field("isMRecShowing", &MaxAdsManager::isMRecShowing);
    t.Field("interstitialRetryAttempt", &MaxAdsManager::interstitialRetryAttempt);
    t.Field("rewardedRetryAttempt", &MaxAdsManager::rewardedRetryAttempt);
    t.Field("isAdaptiveBanner", &MaxAdsManager::isAdaptiveBanner);
    t.Field("time", &MaxAdsManager::time);
    t.Field("giveReward", &MaxAdsManager::giveReward);
    t.Method("ShowInterstitial", &MaxAdsManager::ShowInterstitial);
    t.Method("IsRewardedlReady", &MaxAdsManager::IsRewardedlReady);
    t.Method("IsInterstitialReady", &MaxAdsManager::IsInterstitialReady);
    t.Method("ShowBanner", &MaxAdsManager::ShowBanner);
    t.Method("ShowMaxBanner", &MaxAdsManager::ShowMaxBanner);
    t.Method("HideBanner", &MaxAdsManager::HideBanner);
    t.Method("ToggleBannerVisibility", &MaxAdsManager::ToggleBannerVisibility);
    t.Method("HideMREC", &MaxAdsManager::HideMREC);
    t.Method("ShowMaxDebuger", &MaxAdsManager::ShowMaxDebuger);
    t.Method("InitializeMaxSdk", &MaxAdsManager::InitializeMaxSdk);
    t.Method("LoadAppOpen", &MaxAdsManager::LoadAppOpen);
    t.Method("ShowAdIfReady", &MaxAdsManager::ShowAdIfReady);
    t.Method("InitializeInterstitialAds", &MaxAdsManager::InitializeInterstitialAds);
    t.Method("InitializeRewardedAds", &MaxAdsManager::InitializeRewardedAds);
    t.Method("InitializeBannerAds", &MaxAdsManager::InitializeBannerAds);
    // The retry handlers pass this name and LoadRewardedAd to Invoke as plain strings, so a rename
    // has to change those literals as well.
    t.Method("LoadInterstitial", &MaxAdsManager::LoadInterstitial);
    t.Method("LoadRewardedAd", &MaxAdsManager::LoadRewardedAd);
}

// Claims the slot with ClaimFirst, where GoogleAdMobController uses ClaimNewest. The ids must be
// complete before Start passes the key on and the set-up methods use the units.
void MaxAdsManager::Awake() {
    ClaimFirst(Insatance, this);
    world().DontDestroyOnLoad(&gameObject());
    FillFromSettings(world(), MaxSdkKey, "sdkKey");
    FillFromSettings(world(), InterstitialAdUnitId, "interstitial");
    FillFromSettings(world(), RewardedAdUnitId, "rewarded");
    FillFromSettings(world(), BannerAdUnitId, "banner");
    FillFromSettings(world(), AppOpenAdUnitId, "appOpen");
    FillFromSettings(world(), MRecAdUnitId, "mrec");
    // Comes after the banner id has been filled, so the fallback copies its final value. The
    // rectangle's id stays empty only when the banner's is empty too.
    if (MRecAdUnitId.empty()) MRecAdUnitId = BannerAdUnitId;
}

// A missing AdsPersonalized entry reads as 0, so without a stored answer consent is passed as
// false.
void MaxAdsManager::Start() {
    // Before the consent step answers: personalised only when the player's stored answer says so.
    InitializeMaxSdk(PlayerPrefs::GetInt("AdsPersonalized", 0) == 1);
}

// The events are members of the mediation service and not of this object, so the handlers have to
// be withdrawn here.
void MaxAdsManager::OnDestroy() {
    subscriptions_.Clear();
}

// Can be called again when the consent answer arrives: the second call passes the new value and
// starts the SDK again, but adds no second handler.
void MaxAdsManager::InitializeMaxSdk(bool isAdPersonalized) {
    AdMediation& sdk = Services::Mediation();
    // One handler per manager: a restart with the consent answer must not set everything up twice.
    if (!initHandler_) {
        subscriptions_.Add(sdk.sdkInitialized,
                           OnMainThread(this, [](MaxAdsManager& m) { m.OnSdkInitialized(); }));
        initHandler_ = true;
    }
    // Key and consent are set before InitializeSdk so that the start already works with them.
    sdk.SetSdkKey(MaxSdkKey);
    sdk.SetHasUserConsent(isAdPersonalized);
    sdk.InitializeSdk();
}

// May run more than once if the SDK reports several starts. The set-up methods guard their
// handlers with a flag each, while their load requests are repeated every time.
void MaxAdsManager::OnSdkInitialized() {
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    LoadAppOpen();
}

// Attaches the interstitial handlers on the first call only, then asks for a load. A second set of
// handlers would count each failure twice, schedule two retries and report revenue twice.
void MaxAdsManager::InitializeInterstitialAds() {
    AdMediation::FullScreenEvents& e = Services::Mediation().interstitial;
    if (!interHandlers_) {
        interHandlers_ = true;
        subscriptions_.Add(e.loaded, OnMainThread(this, [](MaxAdsManager& m, auto&&...) {
                               Log::Info("Interstitial loaded");
                               // A successful load ends the run of failures, so the next failure
                               // starts again from the shortest delay.
                               m.interstitialRetryAttempt = 0;
                           }));
        subscriptions_.Add(
            e.loadFailed,
            OnMainThread(this, [](MaxAdsManager& m, const std::string&, const MaxErrorInfo& error) {
                Log::Info("Interstitial failed to load with error code: " + ErrorText(error));
                m.interstitialRetryAttempt++;
                // The delay doubles with each failure in a row. The counter is raised first, so
                // failures 1, 2 and 3 give delays of 2, 4 and 8.
                m.Invoke("LoadInterstitial", static_cast<float>(std::pow(2.0, m.interstitialRetryAttempt)));
            }));
        // A display failure loads the next advert at once and leaves the retry counter alone,
        // since that counter tracks failed loads.
        subscriptions_.Add(e.displayFailed, OnMainThread(this, [](MaxAdsManager& m, const std::string&,
                                                                  const MaxErrorInfo& error, auto&&...) {
                               Log::Info("Interstitial failed to display with error code: " +
                                         ErrorText(error));
                               m.LoadInterstitial();
                           }));
        subscriptions_.Add(e.hidden, OnMainThread(this, [](MaxAdsManager& m, auto&&...) {
                               // The pacing restarts when the advert is hidden, so the time it
                               // spent on screen does not count towards the next one.
                               m.time = 0;
                               m.LoadInterstitial();
                           }));
        subscriptions_.Add(e.revenuePaid,
                           OnMainThread(this, [](MaxAdsManager& m, const std::string&,
                                                 const MaxAdInfo& info) { m.OnAdRevenuePaidEvent(info); }));
    }
    // Outside the guard, so a repeated set-up still asks for an advert.
    LoadInterstitial();
}

// Follows the interstitial set-up, with its own guard flag and retry counter, and adds the handler
// that notes an earned reward.
void MaxAdsManager::InitializeRewardedAds() {
    AdMediation& sdk = Services::Mediation();
    AdMediation::FullScreenEvents& e = sdk.rewarded;
    if (!rewardedHandlers_) {
        rewardedHandlers_ = true;
        subscriptions_.Add(e.loaded, OnMainThread(this, [](MaxAdsManager& m, auto&&...) {
                               m.IsRewardedLoaded = true;
                               m.rewardedRetryAttempt = 0;
                           }));
        subscriptions_.Add(e.loadFailed, OnMainThread(this, [](MaxAdsManager& m, auto&&...) {
                               m.rewardedRetryAttempt++;
                               // The exponent is capped at 6 while the counter keeps rising:
                               // failure 1 waits 2, failure 5 waits 32, and failures 6 and 9 both
                               // wait 64.
                               m.Invoke("LoadRewardedAd", static_cast<float>(std::pow(
                                                              2.0, std::min(6, m.rewardedRetryAttempt))));
                           }));
        // Both a failed display and a close lead straight to the next load, without the retry
        // delay.
        subscriptions_.Add(e.displayFailed,
                           OnMainThread(this, [](MaxAdsManager& m, auto&&...) { m.LoadRewardedAd(); }));
        subscriptions_.Add(e.hidden,
                           OnMainThread(this, [](MaxAdsManager& m, auto&&...) { m.LoadRewardedAd(); }));
        // Only raises a flag; the callback runs from Update. The reward event sits on the service
        // itself and not in the rewarded event set.
        subscriptions_.Add(sdk.rewardReceived,
                           OnMainThread(this, [](MaxAdsManager& m, auto&&...) { m.giveReward = true; }));
        subscriptions_.Add(e.revenuePaid,
                           OnMainThread(this, [](MaxAdsManager& m, const std::string&,
                                                 const MaxAdInfo& info) { m.OnAdRevenuePaidEvent(info); }));
    }
    LoadRewardedAd();
}

// Creates and configures the banner on each call and guards only the handlers. They are attached
// before LoadBanner so that isBannerLoaded reflects the first result. Nothing is shown here; that
// takes a show call.
void MaxAdsManager::InitializeBannerAds() {
    AdMediation& sdk = Services::Mediation();
    sdk.CreateBanner(BannerAdUnitId, MaxBannerPosition::BottomCenter);
    sdk.SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "true");
    // Alpha is 0, so the background is transparent and the white of the other components does not
    // show.
    sdk.SetBannerBackgroundColor(BannerAdUnitId, Color{1, 1, 1, 0});
    if (!bannerHandlers_) {
        bannerHandlers_ = true;
        subscriptions_.Add(sdk.banner.loaded,
                           OnMainThread(this, [](MaxAdsManager& m, auto&&...) { m.isBannerLoaded = true; }));
        subscriptions_.Add(sdk.banner.loadFailed,
                           OnMainThread(this, [](MaxAdsManager& m, auto&&...) { m.isBannerLoaded = false; }));
        subscriptions_.Add(sdk.banner.revenuePaid,
                           OnMainThread(this, [](MaxAdsManager& m, const std::string&,
                                                 const MaxAdInfo& info) { m.OnAdRevenuePaidEvent(info); }));
    }
    sdk.LoadBanner(BannerAdUnitId);
}

// Attaches the revenue handler once and requests an advert. Its arrival shows nothing;
// ShowAdIfReady presents it on a later resume.
void MaxAdsManager::LoadAppOpen() {
    AdMediation& sdk = Services::Mediation();
    if (!appOpenHandlers_) {
        appOpenHandlers_ = true;
        // Hidden, loaded and failed app-open adverts need nothing: the next resume loads again.
        subscriptions_.Add(sdk.appOpen.revenuePaid,
                           OnMainThread(this, [](MaxAdsManager& m, const std::string&,
                                                 const MaxAdInfo& info) { m.OnAdRevenuePaidEvent(info); }));
    }
    sdk.LoadAppOpenAd(AppOpenAdUnitId);
}

// Reached directly from the handlers and, after a failed load, by name through Invoke, which is
// why it takes no arguments.
void MaxAdsManager::LoadInterstitial() {
    Services::Mediation().LoadInterstitial(InterstitialAdUnitId);
}
void MaxAdsManager::LoadRewardedAd() {
    Services::Mediation().LoadRewardedAd(RewardedAdUnitId);
}

// Asks the SDK at the moment of the call and does not rely on the IsRewardedLoaded field.
bool MaxAdsManager::IsRewardedlReady() {
    return Services::Mediation().IsRewardedAdReady(RewardedAdUnitId);
}
bool MaxAdsManager::IsInterstitialReady() {
    return Services::Mediation().IsInterstitialReady(InterstitialAdUnitId);
}

// Frequency_Count selects the mode: 0 shows without pacing, 1 applies the delay, and other values
// show nothing. Calls stopped by the switch, the mode or the delay send no event.
void MaxAdsManager::ShowInterstitial(const std::string& _placement) {
    if (!Firebasecall::Inter_Ads_Status) return;
    bool paced = Firebasecall::Frequency_Count == 1;
    if (!paced && Firebasecall::Frequency_Count != 0) return;
    // The comparison is strict: with a delay of 30, a time of 29.5 returns here and a time of
    // exactly 30 goes on.
    if (paced && Firebasecall::addDeleyTime > static_cast<double>(time)) return;
    // Starts as the failure name and becomes the show name only when an advert is ready, so a call
    // that gets this far reports exactly one of the two.
    std::string name = "Max_Inter_Fail_";
    if (IsInterstitialReady()) {
        // Makes the next resume skip the app-open advert; OnApplicationPause clears it again.
        IsInterPresent = true;
        Services::Mediation().ShowInterstitial(InterstitialAdUnitId, _placement);
        name = "Max_Inter_Show_";
        // Blocks further paced shows from this moment. The hidden handler sets the time to 0 once
        // more when the advert closes.
        if (paced) time = 0;
    }
    AnalyticsManager::SentDesignEvent(name, _placement);
    Firebasecall::Instance.Call(&Firebasecall::Event, name);
}

// When no advert is ready, `Reward` is neither stored nor called; the failure name goes to both
// reports and no load is started here.
void MaxAdsManager::ShowRewardedAd(std::function<void(bool)> Reward, const std::string& _placement) {
    if (!Firebasecall::Rewrded_Ads_Status) return;
    std::string name = "Max_Rewarded_Fail_";
    if (IsRewardedlReady()) {
        // Stored before the show, because the reward event only sets giveReward and Update then
        // calls what is held here.
        RewardAction = std::move(Reward);
        IsInterPresent = true;
        Services::Mediation().ShowRewardedAd(RewardedAdUnitId, _placement);
        name = "Max_Rewarded_Show_";
    }
    AnalyticsManager::SentDesignEvent(name, _placement);
    Firebasecall::Instance.Call(&Firebasecall::Event, name);
}

// Hands over a reward noted by the SDK event and advances the pacing time.
void MaxAdsManager::Update() {
    if (giveReward) {
        // Cleared before the callback, so a reward noted while it runs is kept for the next
        // update.
        giveReward = false;
        if (RewardAction) RewardAction(true);
        Data_GP::RewardedAdWatched();
    }
    // The float member `time` hides the inherited time() function, so the call needs the Component
    // qualifier. The counter moves only in paced mode and stands still otherwise.
    if (Firebasecall::Frequency_Count == 1) time += this->Component::time().deltaTime;
}

// Acts on the resume only. One full-screen show suppresses one resume: the first return clears
// IsInterPresent and stops, and the next one can open an app-open advert.
void MaxAdsManager::OnApplicationPause(bool paused) {
    if (paused) return;
    // Coming back from a full-screen advert is no return from the background.
    if (IsInterPresent) {
        IsInterPresent = false;
        return;
    }
    ShowAdIfReady();
}

// Either shows or loads, never both in one call. A resume that finds nothing ready only starts a
// load, whose advert can appear on a later resume.
void MaxAdsManager::ShowAdIfReady() {
    AdMediation& sdk = Services::Mediation();
    if (sdk.IsAppOpenAdReady(AppOpenAdUnitId)) {
        sdk.ShowAppOpenAd(AppOpenAdUnitId);
        Firebasecall::Instance.Call(&Firebasecall::Event, std::string("Max_AppOpenAd_Shown"));
    } else {
        sdk.LoadAppOpenAd(AppOpenAdUnitId);
    }
}

// Reports each call as a shown banner; ShowMaxBanner does the same without the event.
void MaxAdsManager::ShowBanner() {
    Services::Mediation().ShowBanner(BannerAdUnitId);
    Firebasecall::Instance.Call(&Firebasecall::Event, std::string("Max_Banner_Shown"));
}

void MaxAdsManager::ShowMaxBanner() {
    Services::Mediation().ShowBanner(BannerAdUnitId);
}
void MaxAdsManager::HideBanner() {
    Services::Mediation().HideBanner(BannerAdUnitId);
}

void MaxAdsManager::ToggleBannerVisibility() {
    if (isBannerShowing)
        Services::Mediation().HideBanner(BannerAdUnitId);
    else
        Services::Mediation().ShowBanner(BannerAdUnitId);
    isBannerShowing = !isBannerShowing;
}

// Clears the medium rectangle of both networks. The mediated one is only hidden, while the direct
// one is destroyed and its pointer stays set in the controller. That pointer is null until a
// rectangle was first requested, hence the test.
void MaxAdsManager::HideMREC() {
    Services::Mediation().HideMRec(MRecAdUnitId);
    GoogleAdMobController::instance.With([](GoogleAdMobController& c) {
        if (c.rectbannerView) c.rectbannerView->Destroy();
    });
}

void MaxAdsManager::ShowMaxDebuger() {
    Services::Mediation().ShowMediationDebugger();
}

// Revenue is reported whether or not the analytics start has finished.
void MaxAdsManager::OnAdRevenuePaidEvent(const MaxAdInfo& info) {
    ReportMaxRevenue(info, false);
}

} // namespace br
