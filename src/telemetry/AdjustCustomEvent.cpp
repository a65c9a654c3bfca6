/*
 * Turns advert payments and privacy choices into calls on the attribution tracker. Direct-network
 * revenue is converted and sent here, mediation revenue goes on to ReportMaxRevenue, and the
 * privacy choice is kept in two fields as it is sent.
 */
#include "telemetry/AdjustCustomEvent.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/Services.h"
#include "telemetry/DecimalText.h"
#include "telemetry/MaxRevenueReport.h"

namespace br {

void AdjustCustomEvent::Register(TypeBuilder<AdjustCustomEvent>& t) {
    t.Static("Instance", &Instance);
    t.Field("AdsPersonalized", &AdjustCustomEvent::AdsPersonalized);
    t.Field("AdUserData", &AdjustCustomEvent::AdUserData);
    t.Method("AdjustUpdateOption", &AdjustCustomEvent::AdjustUpdateOption);
}

void AdjustCustomEvent::Awake() {
    ClaimNewest(Instance, this);
}

void AdjustCustomEvent::SendAdmobRevEvent(const AdValue& impressionData) {
    // Single-precision on purpose: the reported figures have always been computed this way.
    double revenue = static_cast<double>(static_cast<float>(impressionData.Value) / 1000000.0f);
    Log::Info("Revenue_ADmob" + DecimalText(revenue));
    Services::Tracker().TrackAdRevenue({"admob_sdk", revenue, "USD", "", ""});
}

void AdjustCustomEvent::SendMaxRevEvent(const MaxAdInfo& impressionData) {
    ReportMaxRevenue(impressionData, true);
}

void AdjustCustomEvent::AdjustUpdateOption(const std::string& isEurArea, bool isAdsPersonalized) {
    // One choice sets both fields, so the two advert options go out equal: true sends the text "1"
    // for each, false "0".
    AdsPersonalized = AdUserData = isAdsPersonalized ? 1 : 0;
    Services::Tracker().TrackThirdPartySharing(
        {{"google_dma", "eea", isEurArea},
         {"google_dma", "ad_personalization", std::to_string(AdsPersonalized)},
         {"google_dma", "ad_user_data", std::to_string(AdUserData)}});
}

} // namespace br
