#pragma once
#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/Analytics.h"

namespace br {

template <class T> class TypeBuilder;

// Sends one event name to both analytics back ends (the game analytics SDK always, the cloud
// service once initialised) and forwards the player's consent. Owns the event-name formats.
// The newest instance takes the slot; an older one is destroyed.
class AnalyticsManager : public Component {
public:
    // The newest analytics manager made, or empty once it is gone.
    static inline Ref<AnalyticsManager> instance;

    // The last consent status worked out by SendFirebaseConsentDetail (the advert one).
    ConsentStatus _consentStatus = ConsentStatus::Denied;
    // The consent of each kind last handed to the cloud service.
    std::map<ConsentType, ConsentStatus> consentdata;
    // The last personalisation choice sent to the attribution SDK, 1 or 0.
    int AdsPersonalized = 0;
    // Always the same value as AdsPersonalized.
    int AdUserData = 0;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<AnalyticsManager>& t);
    // Destroys an older manager and takes the instance slot.
    void Awake() override;

    // Sends "GD_Other_" + placement to both back ends.
    void CustomOtherEvent(const std::string& placement);
    // Sends "GD_Other_" + placement to the cloud service only.
    void FB_CustomOtherEvent(const std::string& placement);
    // Sends "GD_Other_" + placement as a design event of the game analytics SDK only.
    void GA_CustomOtherEvent(const std::string& placement);
    // Design and cloud event sdkName + gAAdType + isLoaded.
    void SendAdEvent(const std::string& sdkName, const std::string& gAAdType, const std::string& isLoaded);
    // Sends that name as a design event and as a cloud event.
    void SendSimpleEvent(const std::string& str);
    // An advert event of the game analytics SDK, and the cloud event action + sdk + kind + placement.
    void SendAdEvent(GAAdAction gAAdAction, GAAdType gAAdType, const std::string& sdkName,
                     const std::string& _placement);
    // Needs no instance: design event eventname + placement, and the same cloud event.
    static void SentDesignEvent(const std::string& eventname, const std::string& placement);
    // The same with the decimal level number as the placement.
    void SentDesignEvent(const std::string& name, int levelNum);
    // A progression event name + level, and the design and cloud event status + name + level.
    void SentProgressionEvent(GAProgressionStatus progressionStatus, const std::string& name, int levelNum);
    // Hands the cloud service the analytics-storage consent and the three advert consents.
    void SendFirebaseConsentDetail(bool datastore, bool isAdPersonalized);
    // Sends the data-sharing options "eea", "ad_personalization", "ad_user_data" for "google_dma".
    void AdjustUpdateOption(const std::string& isEurArea, bool isAdsPersonalized);
};

// The cloud half of every operation: only once the analytics service is initialised.
void SendCloudEvent(const std::string& name);

} // namespace br
