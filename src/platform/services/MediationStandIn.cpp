// The desktop stand-in of the ad mediation SDK: loads fill (or fail) after the configured latency,
// shown adverts are full-screen test adverts, the banner is a test strip, and every notification
// comes from the stand-ins' worker thread.
#include <map>
#include <mutex>

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/services/Deployment.h"
#include "platform/services/OverlayWidgets.h"
#include "platform/services/ServiceInfoView.h"
#include "platform/services/StandInBehaviour.h"
#include "platform/services/StandInContext.h"
#include "platform/services/StandIns.h"
#include "platform/services/TestAdvertView.h"

namespace br {
namespace {

using nlohmann::json;

const MaxErrorInfo kNoFill{204, "No Fill"};
const MaxErrorInfo kNoNetwork{-1009, "No network connection"};
// Reported both for a unit without a loaded advert and when there is no world to show it in.
const MaxErrorInfo kNotReady{-24, "Ad not ready"};

// One full-screen kind: which units hold a loaded advert.
struct Kind {
    const char* name;   // in the recorded operation names
    const char* format; // the SDK's advert format
    const char* title;  // the overlay's wording key
    // Points at the notification group of the same MediationStandIn, so Load and Show can serve
    // all kinds with one body.
    AdMediation::FullScreenEvents* events;
    // Keyed by unit and guarded by mutex_: the worker sets an entry on a successful load, and Show
    // clears it.
    std::map<std::string, bool> ready;
};

// Requests arrive on the main thread, where their outcome is decided, and the worker delivers it
// after the latency. State both sides touch is guarded by mutex_, which is released before
// notifications are raised, since a handler may call straight back in. Worker tasks hold plain
// pointers to this object and its kinds, so it must outlive them.
class MediationStandIn : public AdMediation {
public:
    // The notification groups are base-class members and so exist before the kinds that take their
    // addresses.
    MediationStandIn()
        : inter_{"interstitial", "INTER", "advert.interstitial", &interstitial, {}},
          rewardedKind_{"rewarded", "REWARDED", "advert.rewarded", &rewarded, {}},
          appOpenKind_{"app_open", "APPOPEN", "advert.appOpen", &appOpen, {}} {}

    // The key is only tested for being empty, for the debugger's yes or no; its text is not
    // displayed.
    void SetSdkKey(const std::string& key) override { key_ = key; }
    // Recorded by InitializeSdk, so it has to be set before that call to appear in the record.
    void SetHasUserConsent(bool consent) override { consent_ = consent; }
    void InitializeSdk() override {
        Deployment::Record("mediation", "initialize", {{"consent", consent_}});
        StandInContext::Get().After(Behaviour().latency, [this] {
            {
                // The inner scope frees the lock before the notification; a handler asking whether
                // an advert is ready would otherwise block on the same mutex.
                std::lock_guard lock(mutex_);
                // Only the debugger reads this; loads do not wait for initialisation.
                initialized_ = true;
            }
            sdkInitialized.Raise();
        });
    }
    void ShowMediationDebugger() override {
        Deployment::Record("mediation", "show_debugger");
        World* world = StandInContext::Get().world();
        if (!world) return;
        // The worker may be writing the ready maps and initialized_ while the lines are built.
        std::lock_guard lock(mutex_);
        std::vector<std::string> lines = {std::string("SDK initialised: ") + (initialized_ ? "yes" : "no"),
                                          std::string("SDK key set: ") + (key_.empty() ? "no" : "yes"),
                                          std::string("Has user consent: ") + (consent_ ? "yes" : "no")};
        // A unit is listed after its first successful load or first attempt to show it, as both
        // create its entry; a failed load alone adds nothing. These lines go to the screen without
        // passing through Record, so the units are redacted here.
        for (Kind* k : {&inter_, &rewardedKind_, &appOpenKind_})
            for (auto& [unit, ready] : k->ready)
                lines.push_back(std::string(k->format) + " " + Deployment::Redact(unit) + ": " +
                                (ready ? "loaded" : "not loaded"));
        ServiceInfoView::Open(*world, overlay::Wording(*world, "mediation.debugger"), lines,
                              StandInBehaviour::Current().autoClose, nullptr);
    }

    void LoadInterstitial(const std::string& unit) override { Load(inter_, unit, Behaviour().interstitial); }
    bool IsInterstitialReady(const std::string& unit) override { return Ready(inter_, unit); }
    void ShowInterstitial(const std::string& unit, const std::string& placement) override {
        Show(inter_, unit, placement);
    }

    void LoadRewardedAd(const std::string& unit) override { Load(rewardedKind_, unit, Behaviour().rewarded); }
    bool IsRewardedAdReady(const std::string& unit) override { return Ready(rewardedKind_, unit); }
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override {
        Show(rewardedKind_, unit, placement);
    }

    void LoadAppOpenAd(const std::string& unit) override { Load(appOpenKind_, unit, Behaviour().appOpen); }
    bool IsAppOpenAdReady(const std::string& unit) override { return Ready(appOpenKind_, unit); }
    // App-open adverts have no placement; Show leaves the field out of their record.
    void ShowAppOpenAd(const std::string& unit) override { Show(appOpenKind_, unit, ""); }

    // The position is only recorded: DrawBanner uses the same area for every banner.
    void CreateBanner(const std::string& unit, MaxBannerPosition position) override {
        Deployment::Record(
            "mediation", "create_banner",
            {{"unit", unit},
             {"position", position == MaxBannerPosition::TopCenter ? "top_center" : "bottom_center"}});
        std::lock_guard lock(mutex_);
        // Indexing creates the entry, not loaded and hidden; an existing entry is left as it is.
        banners_[unit];
    }
    void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                 const std::string& value) override {
        Deployment::Record("mediation", "set_banner_extra_parameter",
                           {{"unit", unit}, {"key", key}, {"value", value}});
    }
    void SetBannerBackgroundColor(const std::string& unit, Color c) override {
        Deployment::Record("mediation", "set_banner_background_color",
                           {{"unit", unit}, {"color", {c.r, c.g, c.b, c.a}}});
    }
    void LoadBanner(const std::string& unit) override {
        Deployment::Record("mediation", "load_banner", {{"unit", unit}});
        // Taken on the main thread, because the worker may not read the behaviour settings.
        std::optional<MaxErrorInfo> error = Failure(Behaviour().banner);
        MaxAdInfo info = Info(unit, "BANNER", "");
        StandInContext::Get().After(Behaviour().latency, [this, unit, error, info] {
            if (error) {
                banner.loadFailed.Raise(unit, *error);
                return;
            }
            // Copied out under the lock, so the notification and the drawing request happen
            // without it.
            bool show;
            {
                std::lock_guard lock(mutex_);
                Banner& b = banners_[unit];
                b.loaded = true;
                show = b.shown;
            }
            banner.loaded.Raise(unit, info);
            // Drawing touches the world and so moves to the main thread, where DrawBanner checks
            // again and a HideBanner in between wins. If ShowBanner comes just after the flag was
            // read, its own DrawBanner call finds the banner loaded.
            if (show) StandInContext::Get().OnMain([this, unit] { DrawBanner(unit); });
        });
    }
    void ShowBanner(const std::string& unit) override {
        Deployment::Record("mediation", "show_banner", {{"unit", unit}});
        {
            // The scope must end before DrawBanner, which locks the same non-recursive mutex.
            std::lock_guard lock(mutex_);
            banners_[unit].shown = true;
        }
        DrawBanner(unit);
    }
    void HideBanner(const std::string& unit) override {
        Deployment::Record("mediation", "hide_banner", {{"unit", unit}});
        std::lock_guard lock(mutex_);
        Banner& b = banners_[unit];
        // The loaded flag stays set, so the next ShowBanner draws without a new load and reports
        // revenue again.
        b.shown = false;
        if (GameObject* strip = b.strip.Get()) strip->world()->Destroy(strip);
    }
    void HideMRec(const std::string& unit) override {
        Deployment::Record("mediation", "hide_mrec", {{"unit", unit}});
    }

private:
    // A strip needs both flags. Unlike the direct network's banner views, these start hidden and
    // wait for ShowBanner.
    struct Banner {
        bool loaded = false, shown = false;
        Ref<GameObject> strip;
    };

    // Main thread only: what a worker delivers is decided when the request is made.
    static const StandInBehaviour::Mediation& Behaviour() { return StandInBehaviour::Current().mediation; }

    // Reads the behaviour settings, so it is called on the main thread and the result is copied
    // into the worker's task.
    static MaxAdInfo Info(const std::string& unit, const char* format, const std::string& placement) {
        return {unit, format, Behaviour().network, placement, Behaviour().revenue};
    }

    // Decided when the request is made, on the main thread.
    static std::optional<MaxErrorInfo> Failure(const StandInBehaviour::Kind& k) {
        // Checked first, so being offline wins over a kind set not to fill.
        if (Services::Network().internetReachability() == NetworkReachability::NotReachable)
            return kNoNetwork;
        if (!k.fill) return kNoFill;
        return std::nullopt;
    }

    // `k` is captured by reference and must be one of this object's own kinds, not a temporary.
    void Load(Kind& k, const std::string& unit, const StandInBehaviour::Kind& behaviour) {
        Deployment::Record("mediation", std::string("load_") + k.name, {{"unit", unit}});
        std::optional<MaxErrorInfo> error = Failure(behaviour);
        MaxAdInfo info = Info(unit, k.format, "");
        StandInContext::Get().After(Behaviour().latency, [this, &k, unit, error, info] {
            if (error) {
                // An advert loaded earlier for the same unit stays ready after a failed reload.
                k.events->loadFailed.Raise(unit, *error);
                return;
            }
            {
                // The unit is marked ready before the loaded notification, so a handler that
                // checks or shows it at once succeeds; the lock is released first so that it can.
                std::lock_guard lock(mutex_);
                k.ready[unit] = true;
            }
            k.events->loaded.Raise(unit, info);
        });
    }

    bool Ready(Kind& k, const std::string& unit) {
        std::lock_guard lock(mutex_);
        // Looks up without inserting, so merely asking about a unit does not add it to the
        // debugger's list.
        auto it = k.ready.find(unit);
        return it != k.ready.end() && it->second;
    }

    // Uses up the loaded advert, covers the game and opens the test advert. Displayed and revenue
    // are queued at the start; the reward, if earned, and hidden follow on close.
    void Show(Kind& k, const std::string& unit, const std::string& placement) {
        json params = {{"unit", unit}};
        if (&k != &appOpenKind_) params["placement"] = placement;
        Deployment::Record("mediation", std::string("show_") + k.name, params);
        MaxAdInfo info = Info(unit, k.format, placement);
        StandInContext& context = StandInContext::Get();
        bool ready;
        {
            // Reading and clearing under one lock makes each load good for one show: after one
            // load, a first call displays the advert and a second reports that it is not ready.
            std::lock_guard lock(mutex_);
            ready = k.ready[unit];
            k.ready[unit] = false;
        }
        World* world = context.world();
        if (!ready || !world) {
            context.After(0, [&k, unit, info] { k.events->displayFailed.Raise(unit, kNotReady, info); });
            return;
        }
        // Undone by UncoverGame in the close callback; the failed path returns before this.
        context.CoverGame();
        context.After(0, [&k, unit, info] {
            k.events->displayed.Raise(unit, info);
            k.events->revenuePaid.Raise(unit, info);
        });
        bool isRewarded = &k == &rewardedKind_;
        TestAdvertView::Options o;
        o.network = overlay::Wording(*world, "mediation.name") + " \u00b7 " + Behaviour().network;
        o.kind = overlay::Wording(*world, k.title);
        o.rewarded = isRewarded;
        o.watchSeconds = Behaviour().watchSeconds;
        o.complete = Behaviour().rewarded.complete;
        o.autoClose = StandInBehaviour::Current().autoClose;
        TestAdvertView::Open(*world, o, context.Guard([this, &k, unit, info, isRewarded](bool watched) {
            // One task raises the reward and then hidden, so a handler for the close already knows
            // whether a reward came. Other kinds report only hidden, even when watched to the end.
            StandInContext::Get().After(0, [this, &k, unit, info, isRewarded, watched] {
                if (isRewarded && watched) rewardReceived.Raise(unit, MaxReward{"coins", 1}, info);
                k.events->hidden.Raise(unit, info);
            });
            StandInContext::Get().UncoverGame();
        }));
    }

    // Main thread only, and called without mutex_ held, since it takes the lock itself.
    void DrawBanner(const std::string& unit) {
        World* world = StandInContext::Get().world();
        std::lock_guard lock(mutex_);
        Banner& b = banners_[unit];
        // An existing strip ends the call, so repeated shows or reloads neither stack strips nor
        // report revenue twice.
        if (!world || !b.loaded || !b.shown || b.strip) return;
        b.strip = &overlay::BannerStrip(*world, "TestBanner",
                                        overlay::Wording(*world, "advert.banner") + " \u00b7 " +
                                            overlay::Wording(*world, "mediation.name"),
                                        {{0, 0}, {1, 0.07f}});
        MaxAdInfo info = Info(unit, "BANNER", "");
        // Raised from the worker, outside the lock held here, so handlers may call back in.
        StandInContext::Get().After(0, [this, unit, info] { banner.revenuePaid.Raise(unit, info); });
    }

    // Guards initialized_, the ready maps and banners_. The key and the consent flag are set
    // without it, as no worker task touches them.
    std::mutex mutex_;
    std::string key_;
    bool consent_ = false;
    bool initialized_ = false;
    Kind inter_, rewardedKind_, appOpenKind_;
    std::map<std::string, Banner> banners_;
};

} // namespace

std::unique_ptr<AdMediation> MakeMediationStandIn() {
    return std::make_unique<MediationStandIn>();
}

} // namespace br
