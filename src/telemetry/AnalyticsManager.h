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
    static inline Ref<AnalyticsManager> instance;

    ConsentStatus _consentStatus = ConsentStatus::Denied;
    std::map<ConsentType, ConsentStatus> consentdata;
    int AdsPersonalized = 0;
    int AdUserData = 0;

    static void Register(TypeBuilder<AnalyticsManager>& t);
    void Awake() override;

    void CustomOtherEvent(const std::string& placement);
    void FB_CustomOtherEvent(const std::string& placement);
    void GA_CustomOtherEvent(const std::string& placement);
    // Design and cloud event sdkName + gAAdType + isLoaded.
    void SendAdEvent(const std::string& sdkName, const std::string& gAAdType, const std::string& isLoaded);
    void SendSimpleEvent(const std::string& str);
    // An advert event of the game analytics SDK, and the cloud event action + sdk + kind + placement.
    void SendAdEvent(GAAdAction gAAdAction, GAAdType gAAdType, const std::string& sdkName,
                     const std::string& _placement);
    // Needs no instance: design event eventname + placement, and the same cloud event.
    static void SentDesignEvent(const std::string& eventname, const std::string& placement);
    void SentDesignEvent(const std::string& name, int levelNum);
    void SentProgressionEvent(GAProgressionStatus progressionStatus, const std::string& name, int levelNum);
    void SendFirebaseConsentDetail(bool datastore, bool isAdPersonalized);
    void AdjustUpdateOption(const std::string& isEurArea, bool isAdsPersonalized);
};

// The cloud half of every operation: only once the analytics service is initialised.
void SendCloudEvent(const std::string& name);

} // namespace br
