// Desktop stand-ins of the analytics and attribution services: they record every call, as the
// real SDKs would send it on (the cloud service checks its event limits first); and the slots of
// every service.
#include "platform/services/StandIns.h"
#include "platform/engine/Log.h"
#include "platform/engine/ServiceEventLog.h"
#include "platform/services/Deployment.h"
#include "platform/services/StandInBehaviour.h"
#include "platform/services/StandInContext.h"

namespace br {
namespace {

using nlohmann::json;

// Records each call at once and applies no limits. Events are recorded whether or not Initialize
// has run; the flag only answers initialized().
class GameAnalyticsStandIn : public GameAnalytics {
public:
    void Initialize() override {
        initialized_ = true;
        ServiceEventLog::Record("game_analytics", "initialize");
    }
    bool initialized() const override { return initialized_; }
    void NewDesignEvent(const std::string& name) override { ServiceEventLog::Record("design", name); }
    void NewProgressionEvent(GAProgressionStatus status, const std::string& name) override {
        ServiceEventLog::Record("progression", name, {{"status", NameOf(status)}});
    }
    void NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdk,
                    const std::string& placement) override {
        // The record's name joins action, sdk, type and placement in that order with nothing
        // between them, so the fields repeat the parts for anyone who has to tell them apart.
        ServiceEventLog::Record(
            "ad_event", std::string(NameOf(action)) + sdk + NameOf(type) + placement,
            {{"action", NameOf(action)}, {"kind", NameOf(type)}, {"sdk", sdk}, {"placement", placement}});
    }

private:
    bool initialized_ = false;
};

// The limits cloud analytics services commonly set: a name of 1 to 40 letters, digits and
// underscores that starts with a letter, and at most 25 parameters an event.
constexpr size_t kMaxEventName = 40;
constexpr size_t kMaxEventParameters = 25;

// "" when the service takes the event, else why it drops it.
std::string EventFault(const std::string& name, const json& parameters) {
    // Plain ASCII ranges, so the answer does not depend on the locale, and the bytes of an
    // accented letter in UTF-8 count as neither letter nor digit.
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The empty test must come first, as name[0] is then a real character. The checks stop at the
    // first fault, so a name that breaks several rules is reported for one only.
    if (name.empty() || !letter(name[0])) return "the name must start with a letter";
    // The size counts bytes. Exactly 40 pass; 41 give "the name has 41 characters, at most 40".
    if (name.size() > kMaxEventName)
        return "the name has " + std::to_string(name.size()) + " characters, at most " +
               std::to_string(kMaxEventName);
    // A leading digit or underscore was already turned away above; from the second character on
    // both are fine, so "level_2" passes and "level-2" stops at the hyphen.
    for (char c : name)
        if (!letter(c) && !digit(c) && c != '_')
            return "the name may hold only letters, digits and underscores";
    // Only an object's entries are counted: 25 pass, 26 are refused, and null or an array goes
    // through unchecked. Nested values count as part of the one entry that holds them.
    if (parameters.is_object() && parameters.size() > kMaxEventParameters)
        return std::to_string(parameters.size()) + " parameters, at most " +
               std::to_string(kMaxEventParameters);
    return {};
}

// Any status other than Granted reads as "denied".
const char* ConsentName(ConsentStatus s) {
    return s == ConsentStatus::Granted ? "granted" : "denied";
}

// The collection switch gates LogEvent alone: consent, user properties and the switch itself are
// recorded even while collection is off. The consent given here is only recorded and does not hold
// events back.
class CloudAnalyticsStandIn : public CloudAnalytics {
public:
    void LogEvent(const std::string& name, const json& parameters) override {
        // Tested before the limits, so with collection off a faulty event is dropped without an
        // error in the log.
        if (!collection_) return;
        // The real service drops such an event: the stand-in says so and drops it too.
        if (std::string fault = EventFault(name, parameters); !fault.empty())
            return Log::Error("Cloud analytics: event \"" + name + "\" dropped: " + fault);
        // Advert revenue events carry unit identifiers: redacted like every record.
        Deployment::Record("cloud", name, parameters);
    }
    void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) override {
        json p = json::object();
        // A type missing from the map leaves its key out instead of counting as denied: a map with
        // only AdStorage granted records {"ad_storage": "granted"}. The record thus shows what the
        // caller passed and no more.
        auto put = [&](ConsentType t, const char* key) {
            auto it = consent.find(t);
            if (it != consent.end()) p[key] = ConsentName(it->second);
        };
        put(ConsentType::AnalyticsStorage, "analytics_storage");
        put(ConsentType::AdStorage, "ad_storage");
        put(ConsentType::AdUserData, "ad_user_data");
        put(ConsentType::AdPersonalization, "ad_personalization");
        ServiceEventLog::Record("cloud_consent", "consent", p);
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        ServiceEventLog::Record("cloud_property", name, {{"value", value}});
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        collection_ = enabled;
        ServiceEventLog::Record("cloud_collection", enabled ? "enabled" : "disabled");
    }

private:
    // Starts on, so events are taken even if the game never calls SetAnalyticsCollectionEnabled.
    bool collection_ = true;
};

class AttributionStandIn : public Attribution {
public:
    void TrackAdRevenue(const Revenue& r) override {
        // An empty network or unit is recorded as null, which keeps "not given" apart from a real
        // text. Source and currency are written as they come, even when empty.
        auto orNull = [](const std::string& s) { return s.empty() ? json(nullptr) : json(s); };
        // Goes through Deployment::Record, as cloud events do, because the unit is an identifier
        // that has to be redacted; the sharing options below go to the event log directly.
        Deployment::Record("attribution_revenue", r.source,
                           {{"source", r.source},
                            {"revenue", r.revenue},
                            {"currency", r.currency},
                            {"network", orNull(r.network)},
                            {"unit", orNull(r.unit)}});
    }
    void TrackThirdPartySharing(const std::vector<SharingOption>& options) override {
        // Made an array from the start, so that no options record as [] and not as null.
        json list = json::array();
        for (auto& o : options)
            list.push_back({{"partner", o.partner}, {"key", o.key}, {"value", o.value}});
        ServiceEventLog::Record("attribution_sharing", "third_party_sharing", {{"options", list}});
    }
};

struct Slots {
    std::unique_ptr<GameAnalytics> game = std::make_unique<GameAnalyticsStandIn>();
    std::unique_ptr<CloudAnalytics> cloud = std::make_unique<CloudAnalyticsStandIn>();
    std::unique_ptr<Attribution> attribution = std::make_unique<AttributionStandIn>();
    std::unique_ptr<AdMediation> mediation = MakeMediationStandIn();
    std::unique_ptr<DirectAds> direct = MakeDirectAdsStandIn();
    std::unique_ptr<ConsentForm> consent = MakeConsentStandIn();
    std::unique_ptr<RemoteConfig> remote = MakeRemoteConfigStandIn();
    std::unique_ptr<InAppReview> review = MakeReviewStandIn();
    std::unique_ptr<Reachability> network = MakeReachabilityStandIn();
    std::unique_ptr<AndroidBridge> android = MakeAndroidBridgeStandIn();
};

// Built on first use, so a service can be asked for without any set-up call. The Make functions
// must not call back into Services while this runs, since that would enter the same initialization
// again.
Slots& S() {
    static Slots slots;
    return slots;
}

} // namespace

// This and the accessors below return a reference into the slot. It lasts only until that slot is
// installed anew, so ask again instead of keeping it.
GameAnalytics& Services::Game() {
    return *S().game;
}
CloudAnalytics& Services::Cloud() {
    return *S().cloud;
}
Attribution& Services::Tracker() {
    return *S().attribution;
}
AdMediation& Services::Mediation() {
    return *S().mediation;
}
DirectAds& Services::Direct() {
    return *S().direct;
}
ConsentForm& Services::Consent() {
    return *S().consent;
}
RemoteConfig& Services::Remote() {
    return *S().remote;
}
InAppReview& Services::Review() {
    return *S().review;
}
Reachability& Services::Network() {
    return *S().network;
}
AndroidBridge& Services::Android() {
    return *S().android;
}
// The type of the pointer picks the overload and with it the slot. The previous implementation is
// destroyed in the assignment, and the new one must not be null, as the accessors dereference it
// unchecked.
void Services::Install(std::unique_ptr<GameAnalytics> s) {
    S().game = std::move(s);
}
void Services::Install(std::unique_ptr<CloudAnalytics> s) {
    S().cloud = std::move(s);
}
void Services::Install(std::unique_ptr<Attribution> s) {
    S().attribution = std::move(s);
}
void Services::Install(std::unique_ptr<AdMediation> s) {
    S().mediation = std::move(s);
}
void Services::Install(std::unique_ptr<DirectAds> s) {
    S().direct = std::move(s);
}
void Services::Install(std::unique_ptr<ConsentForm> s) {
    S().consent = std::move(s);
}
void Services::Install(std::unique_ptr<RemoteConfig> s) {
    S().remote = std::move(s);
}
void Services::Install(std::unique_ptr<InAppReview> s) {
    S().review = std::move(s);
}
void Services::Install(std::unique_ptr<Reachability> s) {
    S().network = std::move(s);
}
void Services::Install(std::unique_ptr<AndroidBridge> s) {
    S().android = std::move(s);
}

void Services::InstallStandIns() {
    // Deliveries still pending belong to the old stand-ins.
    StandInContext::Get().DropPending();
    // The new set is built in full before the old one is released, so for a moment both exist.
    S() = Slots();
    StandInBehaviour::Current() = StandInBehaviour();
}

} // namespace br
