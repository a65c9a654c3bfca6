#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace br {

// How the desktop stand-ins behave: fill, failures, latency, consent geography, remote values,
// connectivity. The defaults are those a scenario starts from; play reads "standIns" from the
// settings over them, scenarios their "services" block. Main thread only.
struct StandInBehaviour {
    struct Kind {
        bool fill = true;     // loads succeed
        bool complete = true; // rewarded kinds: a shown advert is watched to the end
    };
    struct Network {
        double latency = 0.5;    // seconds from a load request to its notification
        double watchSeconds = 1; // how long a full-screen advert runs before it may close with a reward
    };
    struct Mediation : Network {
        Kind interstitial, rewarded, appOpen, banner;
        double revenue = 0.002;
        std::string network = "TestNetwork";
    };
    struct Direct : Network {
        Kind interstitial, rewarded, rewardedInterstitial, banner, mrec;
        long long valueMicros = 2500;
        std::string currency = "USD";
    };
    struct Remote {
        bool available = true;
        std::string fetch = "success"; // success, failure, throttled, pending, cancelled
        // The remote side's values (memory source); a key left out is not defined remotely.
        std::map<std::string, std::string> values;
        std::string source = "memory"; // memory, or http (the address in the deployment settings)
        double latency = 0.5;
        double timeoutSeconds = 10;
    };
    struct Consent {
        std::string status = "notRequired"; // unknown, notRequired, required, obtained
        bool updateError = false;
        bool formError = false;
        std::string purposes = "11111111111"; // what the form stores when it answers by itself
        int gdprApplies = 1;
        bool canRequestAds = true;
        double latency = 0.5;
        // Report an earlier answer as obtained on later starts, as the real service does.
        bool rememberAnswer = false;
    };
    struct Connectivity {
        std::optional<bool> online = true; // nullopt: the device's real state
    };
    struct Review {
        bool requestError = false;
        double latency = 0.5;
    };
    struct Intent {
        bool launch = false; // open a desktop settings program for known intents
        // Per intent action, programs to try in order (name and arguments, found on PATH).
        std::map<std::string, std::vector<std::vector<std::string>>> programs;
    };

    std::string clock = "game"; // game or real
    bool autoClose = true;      // full-screen overlays close by themselves after watchSeconds
    Remote remote;
    Mediation mediation;
    Direct direct;
    Consent consent;
    Connectivity network;
    Review review;
    Intent intent;

    // The process-wide behaviour the stand-ins read.
    static StandInBehaviour& Current();
    // Merges a settings or scenario block into `b`; on an unknown key or a wrong value sets
    // `error` (naming the key) and leaves `b` partly changed.
    static void Merge(StandInBehaviour& b, const nlohmann::json& block, std::string& error);
};

} // namespace br
