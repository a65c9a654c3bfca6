#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/AdMediation.h"
#include "platform/services/Analytics.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/Browser.h"
#include "platform/services/ConsentForm.h"
#include "platform/services/DailyRewardCalendar.h"
#include "platform/services/DirectAds.h"
#include "platform/services/InAppReview.h"
#include "platform/services/Reachability.h"
#include "platform/services/RemoteConfig.h"

namespace br {

// The outside services the game talks to, process-wide like the vendors' SDKs. The desktop build
// installs stand-ins that record every call (ServiceEventLog and the JSON-lines log in the data
// folder); an Android build installs the vendors' SDKs behind the same interfaces.
class Services {
public:
    // The installed service of each kind (the desktop's stand-in unless another was installed).
    static GameAnalytics& Game();
    static CloudAnalytics& Cloud();
    static Attribution& Tracker();
    static AdMediation& Mediation();
    static DirectAds& Direct();
    static ConsentForm& Consent();
    static RemoteConfig& Remote();
    static InAppReview& Review();
    static Reachability& Network();
    static AndroidBridge& Android();
    // The system browser (desktop: a recording stand-in, see Browser.h).
    static Browser& Web();
    // The daily-reward calendar; its state is in the player preferences, not in the object.
    static DailyRewardCalendar& Calendar();

    // Replaces the service of that kind from now on.
    static void Install(std::unique_ptr<GameAnalytics> s);
    static void Install(std::unique_ptr<CloudAnalytics> s);
    static void Install(std::unique_ptr<Attribution> s);
    static void Install(std::unique_ptr<AdMediation> s);
    static void Install(std::unique_ptr<DirectAds> s);
    static void Install(std::unique_ptr<ConsentForm> s);
    static void Install(std::unique_ptr<RemoteConfig> s);
    static void Install(std::unique_ptr<InAppReview> s);
    static void Install(std::unique_ptr<Reachability> s);
    static void Install(std::unique_ptr<AndroidBridge> s);
    // Null puts the default back (the non-launching stand-in, the calendar on the local date).
    static void Install(std::unique_ptr<Browser> s);
    static void Install(std::unique_ptr<DailyRewardCalendar> s);
    // Puts fresh stand-ins in place (a new run or a test), with the scenario defaults of their
    // behaviour; pending deliveries of the old ones are dropped.
    static void InstallStandIns();
};

} // namespace br
