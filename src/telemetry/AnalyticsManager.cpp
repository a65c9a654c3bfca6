/*
 * Sends named events to game analytics and to cloud analytics, and passes the player's consent
 * choices on to the cloud and attribution services. The cloud half of each event goes through
 * SendCloudEvent, which depends on the flag in Firebasecall, while the game half is sent directly.
 * The event methods build a name by plain joining and differ in its parts and in whether game
 * analytics gets it as a design, advert or progression event.
 */
#include "telemetry/AnalyticsManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "telemetry/Firebasecall.h"

namespace br {

// An event that comes before the flag is set is dropped, not queued for later.
void SendCloudEvent(const std::string& name) {
    if (Firebasecall::firebaseInitialized) Services::Cloud().LogEvent(name);
}

void AnalyticsManager::Register(TypeBuilder<AnalyticsManager>& t) {
    t.Static("instance", &instance);
    t.Field("AdsPersonalized", &AnalyticsManager::AdsPersonalized);
    t.Field("AdUserData", &AnalyticsManager::AdUserData);
    t.Method("CustomOtherEvent", &AnalyticsManager::CustomOtherEvent);
    t.Method("FB_CustomOtherEvent", &AnalyticsManager::FB_CustomOtherEvent);
    t.Method("GA_CustomOtherEvent", &AnalyticsManager::GA_CustomOtherEvent);
    t.Method("SendSimpleEvent", &AnalyticsManager::SendSimpleEvent);
    // Overloads: the arguments given pick the form.
    t.Method(
        "SendAdEvent",
        static_cast<void (AnalyticsManager::*)(const std::string&, const std::string&, const std::string&)>(
            &AnalyticsManager::SendAdEvent));
    t.Method(
        "SendAdEvent",
        static_cast<void (AnalyticsManager::*)(GAAdAction, GAAdType, const std::string&, const std::string&)>(
            &AnalyticsManager::SendAdEvent));
    // This form is static, so its cast names a plain function pointer; the one with a level number
    // below is a member.
    t.Method("SentDesignEvent", static_cast<void (*)(const std::string&, const std::string&)>(
                                    &AnalyticsManager::SentDesignEvent));
    t.Method("SentDesignEvent", static_cast<void (AnalyticsManager::*)(const std::string&, int)>(
                                    &AnalyticsManager::SentDesignEvent));
    t.Method("SentProgressionEvent", &AnalyticsManager::SentProgressionEvent);
    t.Method("SendFirebaseConsentDetail", &AnalyticsManager::SendFirebaseConsentDetail);
    t.Method("AdjustUpdateOption", &AnalyticsManager::AdjustUpdateOption);
}

void AnalyticsManager::Awake() {
    // The older instance is read and destroyed before the slot is overwritten, since the slot is
    // the only way here to reach it. The test against this keeps an instance already in the slot
    // from destroying itself.
    if (AnalyticsManager* older = instance.Get(); older && older != this) world().Destroy(older);
    ClaimNewest(instance, this);
}

void AnalyticsManager::CustomOtherEvent(const std::string& placement) {
    FB_CustomOtherEvent(placement);
    GA_CustomOtherEvent(placement);
}

void AnalyticsManager::FB_CustomOtherEvent(const std::string& placement) {
    SendCloudEvent("GD_Other_" + placement);
    // Logged whether or not the cloud event went out, so the line alone does not prove delivery.
    Log::Info("FB_GD_Other_" + placement);
}

void AnalyticsManager::GA_CustomOtherEvent(const std::string& placement) {
    Services::Game().NewDesignEvent("GD_Other_" + placement);
    Log::Info("GA_GD_Other_" + placement);
}

void AnalyticsManager::SendAdEvent(const std::string& sdkName, const std::string& gAAdType,
                                   const std::string& isLoaded) {
    // Joined without separators: "Max", "Rewarded" and "Loaded" become "MaxRewardedLoaded", so a
    // caller who wants a divider has to put it in the parts.
    SendSimpleEvent(sdkName + gAAdType + isLoaded);
}

void AnalyticsManager::SendSimpleEvent(const std::string& str) {
    Services::Game().NewDesignEvent(str);
    SendCloudEvent(str);
}

void AnalyticsManager::SendAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                                   const std::string& _placement) {
    Services::Game().NewAdEvent(action, type, sdkName, _placement);
    // The cloud has one flat name where game analytics gets separate values; the order is action,
    // SDK, type, placement, unlike the argument order.
    SendCloudEvent(std::string(NameOf(action)) + sdkName + NameOf(type) + _placement);
}

void AnalyticsManager::SentDesignEvent(const std::string& eventname, const std::string& placement) {
    Services::Game().NewDesignEvent(eventname + placement);
    SendCloudEvent(eventname + placement);
}

void AnalyticsManager::SentDesignEvent(const std::string& name, int levelNum) {
    // The number is simply appended: "Start_" with 7 is sent as "Start_7".
    SentDesignEvent(name, std::to_string(levelNum));
}

void AnalyticsManager::SentProgressionEvent(GAProgressionStatus status, const std::string& name,
                                            int levelNum) {
    // With "Level" and 12 the progression event carries "Level12" beside its status; the design
    // and cloud events carry the status name in front of "Level12". Game analytics therefore gets
    // two events per call.
    std::string full = name + std::to_string(levelNum);
    Services::Game().NewProgressionEvent(status, full);
    std::string prefixed = NameOf(status) + full;
    Services::Game().NewDesignEvent(prefixed);
    SendCloudEvent(prefixed);
}

void AnalyticsManager::SendFirebaseConsentDetail(bool datastore, bool isAdPersonalized) {
    // The one status field is used twice, so the storage entry has to be filled before the advert
    // choice overwrites it. With datastore true and isAdPersonalized false, analytics storage is
    // granted and the three advert entries are denied.
    _consentStatus = datastore ? ConsentStatus::Granted : ConsentStatus::Denied;
    consentdata[ConsentType::AnalyticsStorage] = _consentStatus;
    _consentStatus = isAdPersonalized ? ConsentStatus::Granted : ConsentStatus::Denied;
    consentdata[ConsentType::AdStorage] = _consentStatus;
    consentdata[ConsentType::AdUserData] = _consentStatus;
    consentdata[ConsentType::AdPersonalization] = _consentStatus;
    Services::Cloud().SetConsent(consentdata);
}

void AnalyticsManager::AdjustUpdateOption(const std::string& isEurArea, bool isAdsPersonalized) {
    // Keeps its own copy of the choice, separate from the fields of AdjustCustomEvent, and sends
    // the same three options as that class.
    AdsPersonalized = AdUserData = isAdsPersonalized ? 1 : 0;
    Services::Tracker().TrackThirdPartySharing(
        {{"google_dma", "eea", isEurArea},
         {"google_dma", "ad_personalization", std::to_string(AdsPersonalized)},
         {"google_dma", "ad_user_data", std::to_string(AdUserData)}});
}

} // namespace br
