/*
 * Carries the player's consent from the consent SDK to the advert networks, each step running from
 * the callback of the one before. Start asks for the state; its callback starts the adverts at
 * once when an answer exists or none is needed, and otherwise loads the form, after which the
 * answer is read back from the stored preferences. isAdPersonalized links the steps: every path
 * sets it before StartAds, which passes it to the mediation SDK.
 */
#include "ads/UmpManager.h"

#include "ads/GoogleAdMobController.h"
#include "ads/MaxAdsManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/Deployment.h"
#include "platform/services/MainThreadHandler.h"
#include "platform/services/Services.h"
#include "platform/store/AppPreferences.h"
#include "platform/store/PlayerPrefs.h"
#include "telemetry/AnalyticsManager.h"

namespace br {
namespace {

// Purpose n is character n - 1; a text too short to hold a purpose counts it as refused.
bool Given(const std::string& purposes, std::initializer_list<int> numbers) {
    // Numbers must start at 1. The size test comes first, so a short text is never read past its
    // end: "110" asked for purpose 7 fails because 3 < 7.
    for (int n : numbers)
        if (static_cast<int>(purposes.size()) < n || purposes[static_cast<size_t>(n - 1)] != '1')
            return false;
    return true;
}

template <class F> void Analytics(F&& f) {
    AnalyticsManager::instance.With(std::forward<F>(f));
}

} // namespace

void UmpManager::Register(TypeBuilder<UmpManager>& t) {
    t.Field("datastore", &UmpManager::datastore);
    t.Field("isAdPersonalized", &UmpManager::isAdPersonalized);
    t.Method("ShowPrivacyChoices", &UmpManager::ShowPrivacyChoices);
}

void UmpManager::Start() {
    ConsentDebugSettings debug;
    debug.debugGeography = DebugGeography::EEA;
    debug.testDeviceHashedIds = {"", Deployment::Value(world(), "consentTestDevice")};
    ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings = debug;
    Services::Consent().Update(request,
                               OnMainThread(this, [](UmpManager& u, const std::optional<FormError>& error) {
                                   u.OnConsentInfoUpdated(error);
                               }));
}

// An error blocks only the form. Obtained and NotRequired still start the adverts, while Required
// together with an error does nothing more here.
void UmpManager::OnConsentInfoUpdated(const std::optional<FormError>& error) {
    ConsentForm& consent = Services::Consent();
    Log::Info(NameOf(consent.ConsentStatus()));
    if (consent.ConsentStatus() == ConsentInformationStatus::Obtained) {
        Log::Info("UMP ConsentStatus.Obtained");
        // The stored answer; without one, personalised adverts are not assumed.
        isAdPersonalized = PlayerPrefs::GetInt("AdsPersonalized", 0) == 1;
        StartAds();
    }
    if (consent.ConsentStatus() == ConsentInformationStatus::NotRequired) {
        Log::Info("UMP ConsentStatus.NotRequired");
        isAdPersonalized = true; // no answer is asked for outside the regulated area
        StartAds();
    }
    if (!error && consent.ConsentStatus() == ConsentInformationStatus::Required) {
        Log::Info("UMP ConsentStatus.Required");
        consent.LoadAndShowConsentFormIfRequired(
            OnMainThread(this, [](UmpManager& u, const std::optional<FormError>& formError) {
                // A form error ends the flow: the answer is not read and StartAds is not called.
                if (formError) return Log::Error("UMP consent form error: " + formError->message);
                Log::Info("Show Form For EEa Area");
                u.OnFormAnswered();
            }));
    }
}

// Serves the first form and the later privacy choices alike. An empty purpose text still sends the
// "shown" event, but leaves isAdPersonalized and the stored answer as they were and starts no
// adverts.
void UmpManager::OnFormAnswered() {
    Log::Info("UMP_OnDismissForm");
    Analytics([](AnalyticsManager& a) { a.CustomOtherEvent("ConsentForm_Shown"); });
    std::string purposes = AppPreferences::GetString("IABTCF_PurposeConsents");
    Log::Error(" 2 purposeConsents.Length" + std::to_string(purposes.size()));
    int gdpr = AppPreferences::GetInt("IABTCF_gdprApplies", 0);
    // Reset to refusals first, so a text shorter than the copy leaves no characters of an earlier
    // answer behind.
    purposeConsentsDefault.fill('0');
    if (!purposes.empty()) {
        // A text longer than the working copy keeps its first 11 purposes there.
        for (size_t i = 0; i < purposes.size() && i < purposeConsentsDefault.size(); ++i) {
            purposeConsentsDefault[i] = purposes[i];
            Log::Info(std::string(1, purposes[i]));
        }
        // Purposes 5, 6 and 8 do not count. "1111001011" passes here; "1100001011" lacks 3 and 4
        // and falls to the next branch; "1000000000" reaches the last one.
        if (Given(purposes, {1, 2, 3, 4, 7, 9, 10})) {
            isAdPersonalized = true;
            PlayerPrefs::SetInt("AdsPersonalized", 1);
            Analytics([](AnalyticsManager& a) { a.CustomOtherEvent("ConsentForm_Granted"); });
        } else if (Given(purposes, {1, 2, 7, 9, 10})) {
            isAdPersonalized = false;
            PlayerPrefs::SetInt("AdsPersonalized", 0);
            Analytics([](AnalyticsManager& a) { a.CustomOtherEvent("ConsentForm_Denied"); });
        } else {
            Analytics([](AnalyticsManager& a) { a.CustomOtherEvent("ConsentForm_Denied"); });
            isAdPersonalized = false;
            // A refusal is an answer too: later starts must not read it as consent.
            PlayerPrefs::SetInt("AdsPersonalized", 0);
        }
        // Purpose 1 alone decides this, apart from personalisation: "1000000000" gives datastore
        // true with isAdPersonalized false.
        datastore = purposeConsentsDefault[0] == '1';
        // Analytics and attribution get the answer before the adverts start, and also when the SDK
        // then allows no advert requests.
        Analytics([&](AnalyticsManager& a) {
            a.SendFirebaseConsentDetail(datastore, isAdPersonalized);
            a.AdjustUpdateOption(std::to_string(gdpr), isAdPersonalized);
        });
        // Refusing personalised adverts does not by itself stop adverts. The gate is the SDK's own
        // word, and StartAds then passes the flag on as false.
        if (Services::Consent().CanRequestAds()) {
            Log::Info("UMP Consent has been gathered");
            StartAds();
        }
    }
    Log::Error(" 1 " + purposes + " 2 " + std::to_string(gdpr));
}

bool UmpManager::PrivacyChoicesOffered() {
    return Services::Consent().PrivacyOptionsRequired();
}

// Through OnFormAnswered this can reach StartAds a second time in one run, which restarts the
// mediation SDK with the new flag.
void UmpManager::ShowPrivacyChoices() {
    Services::Consent().ShowPrivacyOptionsForm(
        OnMainThread(this, [](UmpManager& u, const std::optional<FormError>& formError) {
            if (formError) return Log::Error("UMP consent form error: " + formError->message);
            u.OnFormAnswered(); // the new answer goes everywhere a first answer goes
        }));
}

// isAdPersonalized must be settled before this call. The mediation start stands outside the direct
// network's callback, so it does not depend on that network finishing.
void UmpManager::StartAds() {
    Log::Info("initializeAds");
    Services::Direct().Initialize(OnMainThread(this, [](UmpManager&) {
        GoogleAdMobController::instance.Call(&GoogleAdMobController::InitializeAds);
        Log::Info("initializeAds google Ads");
    }));
    MaxAdsManager::Insatance.Call(&MaxAdsManager::InitializeMaxSdk, isAdPersonalized);
}

} // namespace br
