#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/services/Services.h"

namespace br {

class World;

// The desktop stand-ins, one per service (each in its own source file).
std::unique_ptr<AdMediation> MakeMediationStandIn();
std::unique_ptr<DirectAds> MakeDirectAdsStandIn();
std::unique_ptr<ConsentForm> MakeConsentStandIn();
std::unique_ptr<RemoteConfig> MakeRemoteConfigStandIn();
std::unique_ptr<InAppReview> MakeReviewStandIn();
std::unique_ptr<Reachability> MakeReachabilityStandIn();
std::unique_ptr<AndroidBridge> MakeAndroidBridgeStandIn();

enum class StandInMode {
    Play,          // the settings' "standIns" block over the defaults, on the clock it names
    PlaySimulated, // the same block, always on the game clock: the frames keep a simulated wall
                   // clock (headless runs and screenshots), so the machine's would not match them
    Scenario       // the scenario defaults, on the game clock; the scenario's "services" change them
};

// Connects the stand-ins to a world: their clock, their overlays, the deployment settings they
// must keep out of every record, and their behaviour for the mode. Faults in the settings' block
// are logged as errors and the rest of it still applies.
void ConnectStandIns(World& world, StandInMode mode);
// Reads a remote-configuration document, {"entries": {"key": "text", ...}}; nullopt with the
// reason in `why` for anything else.
std::optional<std::map<std::string, std::string>> ParseRemoteDocument(const std::string& body,
                                                                      std::string& why);
// Changes the stand-ins' behaviour from now on (a scenario's "services" block or step); sets
// `error` naming the first faulty key.
void ApplyStandInSettings(World& world, const nlohmann::json& services, std::string& error);

} // namespace br
