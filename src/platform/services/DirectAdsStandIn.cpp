// The desktop stand-in of the direct ad network SDK: loads fill (or fail) after the configured
// latency, full-screen adverts are test adverts with paid events on display, banner views are
// test strips, and every completion and notification comes from the stand-ins' worker thread.
#include "platform/engine/World.h"
#include "platform/services/Deployment.h"
#include "platform/services/OverlayWidgets.h"
#include "platform/services/ServiceInfoView.h"
#include "platform/services/StandInBehaviour.h"
#include "platform/services/StandInContext.h"
#include "platform/services/StandIns.h"
#include "platform/services/TestAdvertView.h"
#include "platform/store/AppPreferences.h"

namespace br {
namespace {

using nlohmann::json;

// These three errors reach callers only through the worker-thread completions and notifications
// below.
const AdError kNoFill{3, "No fill."};
const AdError kNoNetwork{2, "Network error."};
// ShowAd also answers with this one when there is no world to open the advert in.
const AdError kAlreadyShown{4, "The ad has already been shown or was destroyed."};

const StandInBehaviour::Direct& Behaviour() {
    return StandInBehaviour::Current().direct;
}

// The network is checked before the fill setting, so an offline device gets the network error even
// for a kind set not to fill. Callers run this when the request is made; a connection lost during
// the latency no longer changes the result.
std::optional<AdError> Failure(const StandInBehaviour::Kind& k) {
    if (Services::Network().internetReachability() == NetworkReachability::NotReachable) return kNoNetwork;
    if (!k.fill) return kNoFill;
    return std::nullopt;
}

// The amount is in millionths of the currency unit: a valueMicros of 5000 is paid as 0.005.
AdValue PaidValue() {
    return {Behaviour().valueMicros, Behaviour().currency, AdValue::PrecisionType::Precise};
}

std::string NetworkName(World& world) {
    return overlay::Wording(world, "direct.name");
}

// Personalised adverts need purposes 1 to 4, 7, 9 and 10 where the regulation applies; the SDK
// reads that from the application preferences the consent form wrote.
bool ConsentFromPreferences() {
    // Only a stored 1 makes the purposes count; a missing key reads as 0 and gives personalised
    // adverts.
    if (AppPreferences::GetInt("IABTCF_gdprApplies", 0) != 1) return true;
    std::string p = AppPreferences::GetString("IABTCF_PurposeConsents");
    // Purposes count from 1 and characters from 0, so purpose 7 is read at index 6. The length
    // test comes first to keep the index in range, and a string that ends early counts as a
    // refusal: "1111001011" passes, while "111100101" fails at purpose 10.
    for (int purpose : {1, 2, 3, 4, 7, 9, 10})
        if (static_cast<int>(p.size()) < purpose || p[static_cast<size_t>(purpose - 1)] != '1') return false;
    return true;
}

// The strip is on screen only while the view is loaded, shown and not destroyed; load completion
// and Show both call Draw, so either may come last. The flags have no lock and are changed on the
// main thread only. Delayed work holds a shared pointer to the view, so the view must be owned by
// one, as CreateBannerView arranges.
class BannerViewStandIn : public BannerView, public std::enable_shared_from_this<BannerViewStandIn> {
public:
    BannerViewStandIn(std::string unit, bool mrec) : unit_(std::move(unit)), mrec_(mrec) {}

    void LoadAd(const AdRequest&) override {
        if (destroyed_) return;
        Deployment::Record("direct", Op("load"), {{"unit", unit_}});
        // The outcome and the paid value are fixed here and copied into the delayed work, so the
        // worker never reads the behaviour settings.
        std::optional<AdError> error = Failure(mrec_ ? Behaviour().mrec : Behaviour().banner);
        AdValue paid = PaidValue();
        auto self = shared_from_this();
        StandInContext::Get().After(Behaviour().latency, [self, error, paid] {
            // A failed load leaves loaded_ alone, so a view filled by an earlier load keeps its
            // strip.
            if (error) return self->OnBannerAdLoadFailed.Raise(*error);
            self->OnBannerAdLoaded.Raise();
            // The worker has already raised the loaded notification, so listeners hear of the load
            // before the impression. The flag and the strip belong to the main thread, hence the
            // hop; Draw then checks again whether the view was hidden or destroyed meanwhile.
            StandInContext::Get().OnMain([self, paid] {
                self->loaded_ = true;
                self->Draw(paid);
            });
        });
    }
    void Show() override {
        if (destroyed_) return;
        Deployment::Record("direct", Op("show"), {{"unit", unit_}});
        shown_ = true;
        // Does nothing while a strip is up, so repeated calls pay once. After Hide the strip is
        // gone, and the next Show draws a new one with a new impression and payment.
        Draw(PaidValue());
    }
    void Hide() override {
        if (destroyed_) return;
        Deployment::Record("direct", Op("hide"), {{"unit", unit_}});
        // Remembered even before anything has loaded: a load that completes while hidden only sets
        // loaded_, and a later Show draws.
        shown_ = false;
        Erase();
    }
    void Destroy() override {
        if (destroyed_) return;
        Deployment::Record("direct", Op("destroy"), {{"unit", unit_}});
        destroyed_ = true;
        Erase();
    }

private:
    // Builds the recorded operation name, such as "load" to "load_mrec" or "load_banner".
    std::string Op(const char* verb) const { return std::string(verb) + (mrec_ ? "_mrec" : "_banner"); }
    void Draw(const AdValue& paid) {
        World* world = StandInContext::Get().world();
        // The test of strip_ keeps a second load on a visible view from stacking strips or paying
        // twice.
        if (!world || destroyed_ || !loaded_ || !shown_ || strip_) return;
        // The area follows from the kind alone; the position given to CreateBannerView is not
        // used.
        overlay::Area area =
            mrec_ ? overlay::Area{{0, 0.07f}, {0.3f, 0.23f}} : overlay::Area{{0, 0}, {1, 0.07f}};
        std::string text = overlay::Wording(*world, mrec_ ? "advert.mrec" : "advert.banner") + " \u00b7 " +
                           NetworkName(*world);
        strip_ = &overlay::BannerStrip(*world, mrec_ ? "TestMRec" : "TestDirectBanner", text, area);
        auto self = shared_from_this();
        // Drawing happens on the main thread, but the notifications go through the worker like the
        // SDK's, impression before payment.
        StandInContext::Get().After(0, [self, paid] {
            self->OnAdImpressionRecorded.Raise();
            self->OnAdPaid.Raise(paid);
        });
    }
    void Erase() {
        if (GameObject* s = strip_.Get()) s->world()->Destroy(s);
        // Cleared at once, so a Show straight after Hide can draw again whenever the world carries
        // out the destruction.
        strip_ = nullptr;
    }

    std::string unit_;
    bool mrec_;
    // Stays true after the first successful load, so hiding and showing again needs no new load.
    bool loaded_ = false;
    bool shown_ = true; // banner views start out shown, as the SDK's do
    bool destroyed_ = false;
    Ref<GameObject> strip_;
};

// What the three full-screen kinds share: one show, a test advert, paid on display, closed after.
template <class Base>
class FullScreenStandIn : public Base, public std::enable_shared_from_this<FullScreenStandIn<Base>> {
public:
    // `op` ends the recorded operation names and `title` is a wording key. `complete` is handed in
    // when the advert is loaded, so a later change of the behaviour settings does not reach it.
    FullScreenStandIn(std::string unit, std::string op, std::string title, bool rewarded, bool complete)
        : unit_(std::move(unit)), op_(std::move(op)), title_(std::move(title)), rewarded_(rewarded),
          complete_(complete) {}

    // Neither flag is ever reset: each loaded advert allows one show, and the next needs a new
    // load.
    bool CanShowAd() const override { return !shown_ && !destroyed_; }
    // Only bars a later show. An advert already on screen stays there and still reports its reward
    // and close.
    void Destroy() override {
        if (destroyed_) return;
        Deployment::Record("direct", "destroy_" + op_, {{"unit", unit_}});
        destroyed_ = true;
    }

protected:
    // Runs on the main thread: it covers the game, queues the opening notifications and opens the
    // test advert. The advert's callback then queues the reward and close and uncovers the game.
    // The captured `self` keeps the advert alive until then, even if the caller drops it.
    void ShowAd(std::function<void(DirectReward)> onReward) {
        Deployment::Record("direct", "show_" + op_, {{"unit", unit_}});
        // The base depends on the template parameter, so the inherited name is found only through
        // `this->`.
        auto self = this->shared_from_this();
        StandInContext& context = StandInContext::Get();
        World* world = context.world();
        if (!CanShowAd() || !world) {
            context.After(0, [self] { self->OnAdFullScreenContentFailed.Raise(kAlreadyShown); });
            return;
        }
        // Set before the advert opens, so a second Show while it is on screen fails instead of
        // opening another.
        shown_ = true;
        // Balanced by UncoverGame in the close callback; the failure path above returns before
        // covering anything.
        context.CoverGame();
        AdValue paid = PaidValue();
        // Queued before the view opens, so these are requested ahead of the reward and close.
        context.After(0, [self, paid] {
            self->OnAdFullScreenContentOpened.Raise();
            self->OnAdImpressionRecorded.Raise();
            self->OnAdPaid.Raise(paid);
        });
        TestAdvertView::Options o;
        o.network = NetworkName(*world);
        o.kind = overlay::Wording(*world, title_);
        o.rewarded = rewarded_;
        o.watchSeconds = Behaviour().watchSeconds;
        o.complete = complete_;
        o.autoClose = StandInBehaviour::Current().autoClose;
        // The reward and the close share one worker task, which guarantees their order: a handler
        // for the close can rely on the reward having been given. An interstitial passes no reward
        // handler, so being watched to the end gives nothing there.
        TestAdvertView::Open(*world, o, [self, onReward](bool watched) {
            StandInContext::Get().After(0, [self, onReward, watched] {
                if (watched && onReward) onReward(DirectReward{"coins", 1});
                self->OnAdFullScreenContentClosed.Raise();
            });
            StandInContext::Get().UncoverGame();
        });
    }

private:
    std::string unit_, op_, title_;
    bool rewarded_, complete_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialStandIn : public FullScreenStandIn<InterstitialAd> {
public:
    explicit InterstitialStandIn(std::string unit)
        : FullScreenStandIn(std::move(unit), "interstitial", "advert.interstitial", false, true) {}
    void Show() override { ShowAd(nullptr); }
};

// Serves rewarded and rewarded-interstitial adverts alike; only the operation name, the title and
// the completion setting differ.
class RewardedStandIn : public FullScreenStandIn<RewardedAd> {
public:
    RewardedStandIn(std::string unit, std::string op, std::string title, bool complete)
        : FullScreenStandIn(std::move(unit), std::move(op), std::move(title), true, complete) {}
    void Show(std::function<void(DirectReward)> onReward) override { ShowAd(std::move(onReward)); }
};

class DirectAdsStandIn : public DirectAds {
public:
    void SetiOSAppPauseOnBackground(bool pause) override {
        Deployment::Record("direct", "set_ios_app_pause_on_background", {{"pause", pause}});
    }
    // The configuration is recorded but not kept, so it has no influence on later loads here.
    void SetRequestConfiguration(const RequestConfiguration& c) override {
        const char* tag = c.tagForChildDirectedTreatment == TagForChildDirectedTreatment::Unspecified
                              ? "unspecified"
                          : c.tagForChildDirectedTreatment == TagForChildDirectedTreatment::True ? "true"
                                                                                                 : "false";
        Deployment::Record("direct", "set_request_configuration",
                           {{"tagForChildDirectedTreatment", tag}, {"testDeviceIds", c.testDeviceIds}});
    }
    void Initialize(std::function<void()> onInitialized) override {
        // The preferences are read at this moment, so the consent form must have written them
        // before Initialize for the record to show the player's choice. Loads neither wait for
        // initialisation nor depend on this result.
        Deployment::Record("direct", "initialize", {{"consent", ConsentFromPreferences()}});
        StandInContext::Get().After(Behaviour().latency, [onInitialized] {
            if (onInitialized) onInitialized();
        });
    }

    // The size alone picks the kind: exactly 300 by 250 makes a medium rectangle, any other size a
    // banner.
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition) override {
        bool mrec =
            size.width == AdSize::MediumRectangle().width && size.height == AdSize::MediumRectangle().height;
        Deployment::Record("direct", mrec ? "create_mrec" : "create_banner",
                           {{"unit", unit}, {"size", {size.width, size.height}}});
        return std::make_shared<BannerViewStandIn>(unit, mrec);
    }
    // A width of 360 gives a height of 50; from 728 upwards it is 90.
    AdSize AnchoredAdaptiveBannerSize(int width) override { return {width, width >= 728 ? 90 : 50}; }
    int FullWidth() override { return 360; }

    void LoadInterstitial(const std::string& unit, const AdRequest&, InterstitialLoaded done) override {
        Load("interstitial", unit, Behaviour().interstitial, std::move(done),
             [unit] { return std::make_shared<InterstitialStandIn>(unit); });
    }
    void LoadRewarded(const std::string& unit, const AdRequest&, RewardedLoaded done) override {
        // Read at load time, so each advert keeps the completion setting that held when it was
        // requested.
        bool complete = Behaviour().rewarded.complete;
        Load("rewarded", unit, Behaviour().rewarded, std::move(done), [unit, complete] {
            return std::make_shared<RewardedStandIn>(unit, "rewarded", "advert.rewarded", complete);
        });
    }
    void LoadRewardedInterstitial(const std::string& unit, const AdRequest&, RewardedLoaded done) override {
        bool complete = Behaviour().rewardedInterstitial.complete;
        Load("rewarded_interstitial", unit, Behaviour().rewardedInterstitial, std::move(done),
             [unit, complete] {
                 return std::make_shared<RewardedStandIn>(unit, "rewarded_interstitial",
                                                          "advert.rewardedInterstitial", complete);
             });
    }

    void OpenAdInspector(std::function<void(std::optional<AdError>)> closed) override {
        Deployment::Record("direct", "open_ad_inspector");
        World* world = StandInContext::Get().world();
        if (!world) return;
        std::vector<std::string> lines = {std::string("Consent read from the preferences: ") +
                                          (ConsentFromPreferences() ? "personalised" : "not personalised")};
        ServiceInfoView::Open(*world, overlay::Wording(*world, "direct.inspector"), lines,
                              StandInBehaviour::Current().autoClose, [closed] {
                                  StandInContext::Get().After(0, [closed] {
                                      if (closed) closed(std::nullopt);
                                  });
                              });
    }

private:
    // Shared by the three full-screen loads. `make` runs at once on the caller's thread, and only
    // when the load succeeds; `done` runs on the worker after the latency.
    template <class Done, class Make>
    void Load(const char* op, const std::string& unit, const StandInBehaviour::Kind& k, Done done,
              Make make) {
        Deployment::Record("direct", std::string("load_") + op, {{"unit", unit}});
        std::optional<AdError> error = Failure(k);
        // Exactly one of `ad` and `error` is set, so the completion never gets both or neither.
        auto ad = error ? nullptr : make();
        StandInContext::Get().After(Behaviour().latency, [done, ad, error] {
            if (done) done(ad, error);
        });
    }
};

} // namespace

std::unique_ptr<DirectAds> MakeDirectAdsStandIn() {
    return std::make_unique<DirectAdsStandIn>();
}

} // namespace br
