/*
 * Reports one advert's revenue to the log, the attribution tracker and the cloud service, in that
 * order. The first two steps run on every call; both early returns hold back only the cloud event.
 */
#include "telemetry/MaxRevenueReport.h"

#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "telemetry/DecimalText.h"
#include "telemetry/Firebasecall.h"

namespace br {

void ReportMaxRevenue(const MaxAdInfo& info, bool onlyWhenAnalyticsReady) {
    Log::Info("Revenue_Max" + DecimalText(info.revenue));
    // The last field joins format and unit, so "BANNER" and "abc" give "BANNER_abc".
    Services::Tracker().TrackAdRevenue({"applovin_max_sdk", info.revenue, "USD", info.networkName,
                                        info.adFormat + "_" + info.adUnitIdentifier});
    if (onlyWhenAnalyticsReady && !Firebasecall::firebaseInitialized) return;
    const std::string& n = info.networkName;
    // The names are compared whole and case-sensitively, so a network spelled differently is still
    // sent.
    if (n == "AdMob" || n == "Google Ad Manager Native" || n == "Google AdMob") return;
    Services::Cloud().LogEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                                 {"ad_source", info.networkName},
                                                 {"ad_unit_name", info.adUnitIdentifier},
                                                 {"ad_format", info.adFormat},
                                                 {"value", info.revenue},
                                                 {"currency", "USD"}});
}

} // namespace br
