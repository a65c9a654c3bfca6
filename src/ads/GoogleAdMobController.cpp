/*
 * Runs the adverts of the direct SDK: a hidden bottom banner, a medium rectangle and three
 * full-screen kinds. Start initialises the SDK, whose callback sends the first requests;
 * WhenLoaded stores an arriving advert and attaches its events, and closing it or failing to show
 * it leads through Reload to the next load. Awake has to fill the unit ids before those requests,
 * and Start has to build paidHandler_ before adverts attach it. Callbacks are wrapped in
 * OnMainThread, and an earned reward travels as a flag to Update. IsInterPresent and the pacing
 * time are shared with MaxAdsManager.
 */
#include "ads/GoogleAdMobController.h"

#include "ads/Data_GP.h"
#include "ads/MaxAdsManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/Deployment.h"
#include "platform/services/MainThreadHandler.h"
#include "platform/services/Services.h"
#include "telemetry/AdjustCustomEvent.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/Firebasecall.h"

namespace br {
namespace {

// The debug lines of one full-screen kind (the spellings are the ones the game has always logged).
struct KindLines {
    const char* event; // kind name in the failed-to-load event
    const char* requesting;
    const char* loaded;
    // The SDK's message is appended directly to this text and to showError, so both need their
    // trailing space.
    const char* loadError;
    // Logged when a load callback brings neither an advert nor an error.
    const char* neither;
    const char* impression;
    const char* click;
    const char* opening;
    const char* closed;
    const char* showError;
};

// The three tables need static lifetime, because event handlers keep references to them long after
// the attaching method has returned.
const KindLines kInterstitial{"Inter",
                              "Requesting Interstitial ad.",
                              "Interstitial ad loaded.",
                              "Interstitial ad failed to load with error: ",
                              "Interstitial ad failed to load.",
                              "Interstitial ad recorded an impression.",
                              "Interstitial ad recorded a click.",
                              "Interstitial ad opening.",
                              "AB_Dismiss_Interstitial ad closed1.",
                              "Interstitial ad failed to show with error: "};
const KindLines kRewarded{"Rewarded",
                          "Requesting Rewarded ad.",
                          "Rewarded ad loaded.",
                          "Rewarded ad failed to load with error: ",
                          "Rewarded ad failed to load.",
                          "Rewarded ad recorded an impression.",
                          "Rewarded ad recorded a click.",
                          "Rewarded ad opening.",
                          "Rewarded ad closed.",
                          "Rewarded ad failed to show with error: "};
const KindLines kRewardedInter{"RewardedInter",
                               "Requesting Rewarded Interstitial ad.",
                               "Rewarded interstitial ad loaded.",
                               "Rewarded intersitial ad failed to load with error: ",
                               "Rewarded intersitial ad failed to load.",
                               "Rewarded intersitial ad recorded an impression.",
                               "Rewarded intersitial ad recorded a click.",
                               "Rewarded intersitial ad opening.",
                               "Rewarded intersitial ad closed.",
                               "Rewarded intersitial ad failed to show with error: "};

// Hands a callable to the analytics manager's instance slot, so one lambda can group several
// sends, as the show methods do with an advert event followed by a simple event.
template <class F> void Analytics(F&& f) {
    AnalyticsManager::instance.With(std::forward<F>(f));
}

// Fills an id only when it is empty, so a value already set on the component wins over the
// settings. The path is prefixed before the lookup: "banner" is read as "direct.banner".
void FillFromSettings(World& world, std::string& field, const char* path) {
    if (field.empty()) field = Deployment::Value(world, std::string("direct.") + path);
}

} // namespace

// Publishes members under string names. The strings are separate from the C++ identifiers, so
// renaming a member leaves its entry unchanged. ShowRewardAd has no entry here, so it cannot be
// reached through this table.
void GoogleAdMobController::Register(TypeBuilder<GoogleAdMobController>& t) {
    t.Static("instance", &instance);
    t.Static("_currentRewardPlacement", &_currentRewardPlacement);
    t.Field("BannnerRefreshTimer", &GoogleAdMobController::BannnerRefreshTimer);
    t.Field("bannertimmer", &GoogleAdMobController::bannertimmer);
    t.Field("bannerID", &GoogleAdMobController::bannerID);
    t.Field("rectbannerID", &GoogleAdMobController::rectbannerID);
    t.Field("interstitialID", &GoogleAdMobController::interstitialID);
    t.Field("rewardAdUnitId", &GoogleAdMobController::rewardAdUnitId);
    t.Field("rewardInterstitialAdUnitId", &GoogleAdMobController::rewardInterstitialAdUnitId);
    t.Field("deltaTime", &GoogleAdMobController::deltaTime);
    t.Field("deviceIds", &GoogleAdMobController::deviceIds);
    t.Field("giveReward", &GoogleAdMobController::giveReward);
    t.Field("giveRewardInter", &GoogleAdMobController::giveRewardInter);
    t.Method("ShowBanner", &GoogleAdMobController::ShowBanner);
    t.Method("HideBanner", &GoogleAdMobController::HideBanner);
    t.Method("DestroyBannerAd", &GoogleAdMobController::DestroyBannerAd);
    t.Method("RefreshBanner", &GoogleAdMobController::RefreshBanner);
    t.Method("ShowRectBanner", &GoogleAdMobController::ShowRectBanner);
    t.Method("RequestRectBannerAd", &GoogleAdMobController::RequestRectBannerAd);
    t.Method("DestroyRectBannerAd", &GoogleAdMobController::DestroyRectBannerAd);
    t.Method("RequestBannerAd", &GoogleAdMobController::RequestBannerAd);
    t.Method("RequestAndLoadInterstitialAd", &GoogleAdMobController::RequestAndLoadInterstitialAd);
    t.Method("RequestAndLoadRewardedAd", &GoogleAdMobController::RequestAndLoadRewardedAd);
    t.Method("RequestAndLoadRewardedInterstitialAd",
             &GoogleAdMobController::RequestAndLoadRewardedInterstitialAd);
    t.Method("ShowInterstitialAd", &GoogleAdMobController::ShowInterstitialAd);
    t.Method("DestroyInterstitialAd", &GoogleAdMobController::DestroyInterstitialAd);
    t.Method("ShowRewardedInterstitialAd", &GoogleAdMobController::ShowRewardedInterstitialAd);
    t.Method("OpenAdInspector", &GoogleAdMobController::OpenAdInspector);
    t.Method("InitializeAds", &GoogleAdMobController::InitializeAds);
    t.Method("isInterAvailable", &GoogleAdMobController::isInterAvailable);
    t.Method("isRewardedAdLoaded", &GoogleAdMobController::isRewardedAdLoaded);
    t.Method("isRamAvailable", &GoogleAdMobController::isRamAvailable);
}

// Claims the instance slot and completes the unit ids. The ids are passed to the SDK as they stand
// when a request is made, so they must be filled before Start sets off the first ones.
void GoogleAdMobController::Awake() {
    ClaimNewest(instance, this);
    FillFromSettings(world(), bannerID, "banner");
    FillFromSettings(world(), rectbannerID, "rectBanner");
    FillFromSettings(world(), interstitialID, "interstitial");
    FillFromSettings(world(), rewardAdUnitId, "rewarded");
    FillFromSettings(world(), rewardInterstitialAdUnitId, "rewardedInterstitial");
}

// The order matters: the paid handler exists before a request can attach it, the request
// configuration is set before Initialize, and the four first requests wait for the initialise
// callback.
void GoogleAdMobController::Start() {
    world().DontDestroyOnLoad(&gameObject());
    // One paid handler for the banner, medium rectangle, interstitial and rewarded adverts.
    paidHandler_ = OnMainThread(this, [](GoogleAdMobController&, const AdValue& value) {
        AdjustCustomEvent::Instance.Call(&AdjustCustomEvent::SendAdmobRevEvent, value);
    });
    DirectAds& sdk = Services::Direct();
    sdk.SetiOSAppPauseOnBackground(true);
    // Replaces any list set on the component, so the configuration below is sent with exactly this
    // one entry.
    deviceIds = {"SIMULATOR"};
    sdk.SetRequestConfiguration({TagForChildDirectedTreatment::Unspecified, deviceIds});
    // From here on the full-screen kinds keep themselves stocked through Reload. The medium
    // rectangle is not requested at this point; ShowRectBanner or a direct request creates it.
    sdk.Initialize(OnMainThread(this, [](GoogleAdMobController& c) {
        c.RequestBannerAd();
        c.RequestAndLoadInterstitialAd();
        c.RequestAndLoadRewardedAd();
        c.RequestAndLoadRewardedInterstitialAd();
    }));
}

// Hands over earned rewards in the frame update instead of inside the SDK callback. At most one is
// handled per frame: if both flags are set, the rewarded advert goes first and giveRewardInter
// stays true until the next update.
void GoogleAdMobController::Update() {
    if (giveReward) {
        // Cleared before the callback runs, so a flag raised again during the callback is not
        // wiped out.
        giveReward = false;
        // Calling an empty std::function throws, hence the test. The callback stays stored after
        // the call and is replaced by the next rewarded show.
        if (RewardAction) RewardAction(true);
        Data_GP::RewardedAdWatched();
    } else if (giveRewardInter) {
        // RewardAction belongs to the rewarded advert, so this branch leaves it alone and only
        // informs Data_GP.
        giveRewardInter = false;
        Data_GP::RewardedAdWatched();
    }
}

// Handlers belong to one view object, so each newly created view needs this call. Both banner
// requests make it between creating the view and LoadAd, so the outcome of the load finds its
// handlers in place.
void GoogleAdMobController::AttachBannerEvents(BannerView& view, bool rect) {
    view.OnBannerAdLoaded.Add(
        OnMainThread(this, [](GoogleAdMobController&) { Log::Info("Banner ad loaded."); }));
    // `rect` is captured by value because the handler runs after this method has returned.
    view.OnBannerAdLoadFailed.Add(OnMainThread(this, [rect](GoogleAdMobController&, const AdError& error) {
        Log::Info("Banner ad failed to load with error: " + error.message);
        // Only the medium rectangle reports a failed load to analytics; for the bottom banner the
        // log line is the whole record.
        if (rect)
            Analytics([](AnalyticsManager& a) { a.SendAdEvent("Admob", "RectBanner", "FailedToLoad"); });
    }));
    view.OnAdImpressionRecorded.Add(
        OnMainThread(this, [](GoogleAdMobController&) { Log::Info("Banner ad recorded an impression."); }));
    view.OnAdClicked.Add(
        OnMainThread(this, [](GoogleAdMobController&) { Log::Info("Banner ad recorded a click."); }));
    view.OnAdFullScreenContentOpened.Add(
        OnMainThread(this, [](GoogleAdMobController&) { Log::Info("Banner ad opening."); }));
    view.OnAdFullScreenContentClosed.Add(
        OnMainThread(this, [](GoogleAdMobController&) { Log::Info("Banner ad closed."); }));
    view.OnAdPaid.Add(paidHandler_);
}

// Turns a kind into its table by position, so the array order must follow the Kind enum: 0
// interstitial, 1 rewarded, 2 rewarded interstitial. The index is not range-checked, so a new kind
// needs an entry here too. The parameter is an int because Kind is private to the class and a free
// function cannot name it.
static const KindLines& LinesOf(int kind) {
    static const KindLines* lines[] = {&kInterstitial, &kRewarded, &kRewardedInter};
    return *lines[kind];
}

// Starts the next load of the same kind after an advert was closed or could not be shown. A failed
// load does not come through here, so the chain then rests until another request, such as a show
// call that finds nothing ready.
void GoogleAdMobController::Reload(Kind kind) {
    if (kind == Kind::Interstitial)
        RequestAndLoadInterstitialAd();
    else if (kind == Kind::Rewarded)
        RequestAndLoadRewardedAd();
    else
        RequestAndLoadRewardedInterstitialAd();
}

// WhenLoaded calls this for each advert that arrives, since handlers hang on the single advert and
// not on its kind. Attaching twice to the same advert would run every handler twice, including the
// reload.
void GoogleAdMobController::AttachFullScreenEvents(FullScreenAd& ad, Kind kind) {
    // The reference points at a table with static lifetime, which is why the handlers below may
    // capture it by reference.
    const KindLines& l = LinesOf(static_cast<int>(kind));
    // Builds a handler that logs one fixed text. The inner lambda copies only the pointer, which
    // stays valid because it points at a string literal.
    auto line = [this](const char* text) {
        return OnMainThread(this, [text](GoogleAdMobController&) { Log::Info(text); });
    };
    ad.OnAdImpressionRecorded.Add(line(l.impression));
    ad.OnAdClicked.Add(line(l.click));
    ad.OnAdFullScreenContentOpened.Add(line(l.opening));
    ad.OnAdFullScreenContentClosed.Add(OnMainThread(this, [&l, kind](GoogleAdMobController& c) {
        Log::Info(l.closed);
        c.Reload(kind);
        // At Frequency_Count 1, MaxAdsManager holds its interstitials back until its time reaches
        // addDeleyTime. Resetting the time makes an interstitial closed here count for that
        // pacing: with a delay of 30 and a time of 45, the next mediated one would be due at once,
        // but now has to wait the full 30 again.
        if (kind == Kind::Interstitial && Firebasecall::Frequency_Count == 1)
            MaxAdsManager::Insatance.With([](MaxAdsManager& m) { m.time = 0; });
    }));
    // An advert that could not be shown is replaced like a closed one, but the pacing time is left
    // as it is.
    ad.OnAdFullScreenContentFailed.Add(
        OnMainThread(this, [&l, kind](GoogleAdMobController& c, const AdError& error) {
            Log::Info(l.showError + error.message);
            c.Reload(kind);
        }));
    // Interstitial and rewarded adverts share paidHandler_. The rewarded interstitial gets its own
    // handler, which logs currency and value before sending the same attribution event, so
    // attaching both would report its revenue twice.
    if (kind != Kind::RewardedInterstitial) {
        ad.OnAdPaid.Add(paidHandler_);
        return;
    }
    ad.OnAdPaid.Add(OnMainThread(this, [](GoogleAdMobController&, const AdValue& value) {
        Log::Info(std::string("Rewarded intersitial ad received a paid event.") +
                  " (currency: " + value.CurrencyCode + ", value: " + std::to_string(value.Value));
        AdjustCustomEvent::Instance.Call(&AdjustCustomEvent::SendAdmobRevEvent, value);
    }));
}

// Builds a full-width adaptive banner at the bottom edge, replacing the current one.
void GoogleAdMobController::RequestBannerAd() {
    DirectAds& sdk = Services::Direct();
    // The old view is told to destroy itself while the pointer still reaches it; the assignment
    // below gives up this reference.
    if (bannerView) bannerView->Destroy();
    bannerView =
        sdk.CreateBannerView(bannerID, sdk.AnchoredAdaptiveBannerSize(sdk.FullWidth()), AdPosition::Bottom);
    AttachBannerEvents(*bannerView, false);
    bannerView->LoadAd(AdRequest{});
    // Kept hidden until ShowBanner.
    bannerView->Hide();
}

// With no view yet, this call only requests one, which RequestBannerAd leaves hidden; a later call
// then shows it.
void GoogleAdMobController::ShowBanner() {
    if (bannerView)
        bannerView->Show();
    else
        RequestBannerAd();
}

void GoogleAdMobController::HideBanner() {
    if (Firebasecall::Banner_Ads_Status && bannerView) bannerView->Hide();
}

// The pointer stays set, and ShowBanner requests a view only when it is null, so RefreshBanner or
// RequestBannerAd is the way to a new banner after this.
void GoogleAdMobController::DestroyBannerAd() {
    if (bannerView) bannerView->Destroy();
}

// The new view ends hidden even if the old one was visible, so a caller who wants it on screen
// calls ShowBanner afterwards.
void GoogleAdMobController::RefreshBanner() {
    if (bannerView) bannerView->Destroy();
    RequestBannerAd();
}

// One call is enough to bring up the rectangle, because the requested view is not hidden after its
// load starts.
void GoogleAdMobController::ShowRectBanner() {
    if (!Firebasecall::MRectBanner_Ads_Status) return;
    if (rectbannerView)
        rectbannerView->Show();
    else
        RequestRectBannerAd();
}

// Tests the switch itself because it can also be called directly, without going through
// ShowRectBanner.
void GoogleAdMobController::RequestRectBannerAd() {
    if (!Firebasecall::MRectBanner_Ads_Status) return;
    Log::Info("Requesting rectBanner ad.");
    if (rectbannerView) rectbannerView->Destroy();
    rectbannerView =
        Services::Direct().CreateBannerView(rectbannerID, AdSize::MediumRectangle(), AdPosition::BottomLeft);
    AttachBannerEvents(*rectbannerView, true);
    rectbannerView->LoadAd(AdRequest{});
}

void GoogleAdMobController::DestroyRectBannerAd() {
    if (rectbannerView) rectbannerView->Destroy();
}

// `held` is a pointer to a member, so one template fills all three slots; Ad is deduced as
// InterstitialAd for one and RewardedAd for the other two. The return type is deduced as well, so
// this definition has to stand before the RequestAndLoad methods that use it.
template <class Ad>
auto GoogleAdMobController::WhenLoaded(Kind kind, std::shared_ptr<Ad> GoogleAdMobController::*held) {
    return OnMainThread(this, [kind, held](GoogleAdMobController& c, std::shared_ptr<Ad> ad,
                                           const std::optional<AdError>& error) {
        const KindLines& l = LinesOf(static_cast<int>(kind));
        // An error ends the callback before the slot is touched, so the previously held pointer
        // stays. No new load is started here.
        if (error) return Log::Info(l.loadError + error->message);
        if (!ad) {
            Log::Info(l.neither);
            return Analytics([&l](AnalyticsManager& a) { a.SendAdEvent("Admob", l.event, "FailedToLoad"); });
        }
        Log::Info(l.loaded);
        // The shared pointer is copied, so `ad` is still valid for the next line. The previous
        // advert of this kind loses the controller's reference here.
        c.*held = ad;
        c.AttachFullScreenEvents(*ad, kind);
    });
}

// Destroys the held interstitial before asking for another. Its pointer remains until a load
// succeeds, so availability in between depends on CanShowAd and not on the pointer alone.
void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    Log::Info(kInterstitial.requesting);
    if (interstitialAd) interstitialAd->Destroy();
    Services::Direct().LoadInterstitial(
        interstitialID, AdRequest{}, WhenLoaded(Kind::Interstitial, &GoogleAdMobController::interstitialAd));
}

// The held rewarded advert is not destroyed first; it keeps its slot until a newly loaded one
// replaces it.
void GoogleAdMobController::RequestAndLoadRewardedAd() {
    Log::Info(kRewarded.requesting);
    Services::Direct().LoadRewarded(rewardAdUnitId, AdRequest{},
                                    WhenLoaded(Kind::Rewarded, &GoogleAdMobController::rewardedAd));
}

// This kind is held as a RewardedAd too, so the Kind argument, not the type, selects its log lines
// and its reload.
void GoogleAdMobController::RequestAndLoadRewardedInterstitialAd() {
    Log::Info(kRewardedInter.requesting);
    Services::Direct().LoadRewardedInterstitial(
        rewardInterstitialAdUnitId, AdRequest{},
        WhenLoaded(Kind::RewardedInterstitial, &GoogleAdMobController::rewardedInterstitialAd));
}

// The pointer can outlive the advert's usefulness, so a non-null slot is not enough; the null test
// comes first to guard the call.
bool GoogleAdMobController::isInterAvailable() {
    return interstitialAd && interstitialAd->CanShowAd();
}
// Decides in ShowRewardAd between the rewarded advert and the rewarded interstitial fallback.
bool GoogleAdMobController::isRewardedAdLoaded() {
    return rewardedAd && rewardedAd->CanShowAd();
}
bool GoogleAdMobController::isRamAvailable() {
    return true;
}
void GoogleAdMobController::InitializeAds() {}

// Starts no replacement load; that is left to a later request.
void GoogleAdMobController::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

// With the switch off the call ends without an event. Otherwise it sends either the show pair or
// the failure pair of events, and a failure also starts a load that serves a later call, as a
// loaded advert is never shown by its load callback.
void GoogleAdMobController::ShowInterstitialAd(const std::string& _placement) {
    if (!Firebasecall::Inter_Ads_Status) return;
    if (isInterAvailable()) {
        // MaxAdsManager::OnApplicationPause consumes this flag on the next resume and skips its
        // app-open advert once, so returning from this interstitial does not bring up another
        // advert.
        MaxAdsManager::IsInterPresent = true;
        interstitialAd->Show();
        Analytics([&](AnalyticsManager& a) {
            a.SendAdEvent(GAAdAction::Show, GAAdType::Interstitial, "Admob", _placement);
            a.SendSimpleEvent("Show_AdmobInter");
        });
        return;
    }
    Analytics([&](AnalyticsManager& a) {
        a.SendAdEvent(GAAdAction::FailedShow, GAAdType::Interstitial, "Admob", _placement);
        a.SendSimpleEvent("FailedShow_AdmobInter");
    });
    RequestAndLoadInterstitialAd();
}

// Tries the rewarded advert first and falls back within the same call. Update passes only true to
// the callback, so a caller must not wait for a false to learn that no reward was earned.
void GoogleAdMobController::ShowRewardAd(std::function<void(bool)> Reward, const std::string& _placement) {
    if (!Firebasecall::Rewrded_Ads_Status) return;
    if (isRewardedAdLoaded()) {
        // Stored before Show because the reward callback only raises a flag, and Update calls
        // whatever is held here by then.
        RewardAction = std::move(Reward);
        // The reward callback runs later, when the caller's string may be gone, so it reads this
        // static copy and not `_placement`.
        _currentRewardPlacement = _placement;
        MaxAdsManager::IsInterPresent = true;
        rewardedAd->Show(OnMainThread(this, [](GoogleAdMobController& c, const DirectReward&) {
            c.giveReward = true;
            Analytics([](AnalyticsManager& a) {
                a.SendAdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, "Admob",
                              _currentRewardPlacement);
            });
        }));
        Analytics([&](AnalyticsManager& a) {
            a.SendAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Admob", _placement);
            a.SendSimpleEvent("Show_AdmobRewarded");
        });
        return;
    }
    Analytics([&](AnalyticsManager& a) {
        a.SendAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "Admob", _placement);
        a.SendSimpleEvent("FailedToShow_AdmobRewarded");
    });
    Log::Info("Rewarded ad is not ready yet.");
    // This load can only help a later call, so the fallback is tried right away. It has its own
    // switch and may therefore do nothing.
    RequestAndLoadRewardedAd();
    ShowRewardedInterstitialAd(_placement);
}

void GoogleAdMobController::ShowRewardedInterstitialAd(const std::string& _placement) {
    if (!Firebasecall::Rewrded_inter_Ads_Status) return;
    if (rewardedInterstitialAd) {
        _currentRewardPlacement = _placement;
        // Raises giveRewardInter and not giveReward, because RewardAction may still hold the
        // callback of an earlier rewarded advert, which Update would then run again.
        rewardedInterstitialAd->Show(OnMainThread(
            this, [](GoogleAdMobController& c, const DirectReward&) { c.giveRewardInter = true; }));
        return;
    }
    Log::Info("Rewarded Interstitial ad is not ready yet.");
    RequestAndLoadRewardedInterstitialAd();
}

void GoogleAdMobController::OpenAdInspector() {
    Log::Info("Opening Ad inspector.");
    Services::Direct().OpenAdInspector(
        OnMainThread(this, [](GoogleAdMobController&, const std::optional<AdError>& error) {
            // An absent error means success.
            if (error)
                Log::Info("Ad inspector failed to open with error: " + error->message);
            else
                Log::Info("Ad inspector opened successfully.");
        }));
}

} // namespace br
