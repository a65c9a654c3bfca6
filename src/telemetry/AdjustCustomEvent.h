#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/AdMediation.h"
#include "platform/services/DirectAds.h"

namespace br {

template <class T> class TypeBuilder;

// Reports advert revenue and the player's data-sharing choices to the attribution SDK. The
// newest instance takes the slot.
class AdjustCustomEvent : public Component {
public:
    // The newest instance.
    static inline Ref<AdjustCustomEvent> Instance;

    // The last personalisation choice sent, 1 or 0.
    int AdsPersonalized = 0;
    // Always the same value as AdsPersonalized.
    int AdUserData = 0;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<AdjustCustomEvent>& t);
    // Takes the instance slot from any earlier one.
    void Awake() override;

    // A direct-network paid event as revenue in US dollars: value / 1,000,000 in single precision
    // (the paid event's own currency is not used). No analytics event.
    void SendAdmobRevEvent(const AdValue& impressionData);
    // The mediation revenue report, with "ad_impression" only once the analytics start has finished.
    void SendMaxRevEvent(const MaxAdInfo& impressionData);
    // Sends the data-sharing options "eea", "ad_personalization", "ad_user_data" for "google_dma".
    void AdjustUpdateOption(const std::string& isEurArea, bool isAdsPersonalized);
};

} // namespace br
