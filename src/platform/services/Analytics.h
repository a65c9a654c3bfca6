#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

namespace br {

// The game analytics SDK's kinds; their value names appear in event names, exactly as written.
enum class GAProgressionStatus { Undefined, Start, Complete, Fail };
enum class GAAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GAAdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

std::span<const char* const> EnumNames(GAProgressionStatus*);
std::span<const char* const> EnumNames(GAAdAction*);
std::span<const char* const> EnumNames(GAAdType*);
const char* NameOf(GAProgressionStatus v);
const char* NameOf(GAAdAction v);
const char* NameOf(GAAdType v);

// The game analytics SDK: design, progression and advert events. Always accepts events.
class GameAnalytics {
public:
    virtual ~GameAnalytics() = default;
    virtual void Initialize() = 0;
    virtual bool initialized() const = 0;
    virtual void NewDesignEvent(const std::string& name) = 0;
    virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& name) = 0;
    virtual void NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdk,
                            const std::string& placement) = 0;
};

enum class ConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted, Denied };

// The cloud analytics service: named events with and without parameters, consent settings, a user
// property and the collection switch. The game decides whether it may send (its own flag).
class CloudAnalytics {
public:
    virtual ~CloudAnalytics() = default;
    virtual void LogEvent(const std::string& name,
                          const nlohmann::json& parameters = nlohmann::json::object()) = 0;
    virtual void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

// One granular data-sharing option of the attribution SDK.
struct SharingOption {
    std::string partner, key, value;
};

// The attribution SDK's records: advert revenue and data-sharing choices.
class Attribution {
public:
    struct Revenue {
        std::string source;
        double revenue = 0;
        std::string currency;
        std::string network; // empty: not set
        std::string unit;    // empty: not set
    };
    virtual ~Attribution() = default;
    virtual void TrackAdRevenue(const Revenue& revenue) = 0;
    // `enabled` empty: the record's on/off flag is left unset.
    virtual void TrackThirdPartySharing(const std::vector<SharingOption>& options) = 0;
};

} // namespace br
