// The desktop stand-in of the consent form SDK: the update reports the configured status after
// the latency, the form is a real overlay, and the answer goes to the application preferences
// under the IABTCF keys, as the real form writes it.
#include <mutex>

#include "platform/engine/World.h"
#include "platform/services/ConsentFormView.h"
#include "platform/services/Deployment.h"
#include "platform/services/StandInBehaviour.h"
#include "platform/services/StandInContext.h"
#include "platform/services/StandIns.h"
#include "platform/store/AppPreferences.h"

namespace br {
namespace {

const FormError kUpdateError{2, "Consent information update failed (test)."};
const FormError kFormError{1, "The consent form could not be loaded (test)."};

// The match is exact and case-sensitive; any other text becomes Unknown, for which no form is
// shown.
ConsentInformationStatus StatusNamed(const std::string& name) {
    if (name == "notRequired") return ConsentInformationStatus::NotRequired;
    if (name == "required") return ConsentInformationStatus::Required;
    if (name == "obtained") return ConsentInformationStatus::Obtained;
    return ConsentInformationStatus::Unknown;
}

const char* GeographyName(DebugGeography g) {
    return g == DebugGeography::EEA ? "EEA" : g == DebugGeography::NotEEA ? "NotEEA" : "Disabled";
}

// The operations meet in status_: an update sets it after the latency, an answered form sets it to
// Obtained, and the two show methods read it to decide whether a form is needed. Before the first
// update has landed it is Unknown, so asking for the form then completes without showing one.
class ConsentStandIn : public ConsentForm {
public:
    void Update(const ConsentRequestParameters& p, Completion done) override {
        // The test device identifiers are deployment settings: only their number is recorded.
        Deployment::Record("consent", "update",
                           {{"tagForUnderAgeOfConsent", p.tagForUnderAgeOfConsent},
                            {"debugGeography", GeographyName(p.consentDebugSettings.debugGeography)},
                            {"testDevices", p.consentDebugSettings.testDeviceHashedIds.size()}});
        const auto& b = StandInBehaviour::Current().consent;
        ConsentInformationStatus status = StatusNamed(b.status);
        // Has only looks for a stored answer, not at its content, so a refusal of all purposes
        // also turns Required into Obtained and keeps the form from being asked for again.
        if (status == ConsentInformationStatus::Required && b.rememberAnswer &&
            AppPreferences::Has("IABTCF_PurposeConsents"))
            status = ConsentInformationStatus::Obtained;
        std::optional<FormError> error;
        if (b.updateError) error = kUpdateError;
        // Status and error were settled when Update was called; only their delivery waits. A
        // configured error does not hold back the status: both arrive together.
        StandInContext::Get().After(b.latency, [this, status, error, done] {
            {
                // The lock ends before the completion runs, because the completion may call
                // ConsentStatus or ask for the form, which lock this same non-recursive mutex.
                std::lock_guard lock(mutex_);
                status_ = status;
            }
            if (done) done(error);
        });
    }

    // A read, not an operation: not recorded.
    ConsentInformationStatus ConsentStatus() override {
        std::lock_guard lock(mutex_);
        return status_;
    }

    void LoadAndShowConsentFormIfRequired(Completion done) override {
        Deployment::Record("consent", "load_and_show_consent_form_if_required");
        StandInContext& context = StandInContext::Get();
        bool required;
        {
            std::lock_guard lock(mutex_);
            required = status_ == ConsentInformationStatus::Required;
        }
        // With no form needed, the completion still goes through the context, with no latency and
        // no error.
        if (!required) return context.After(0, [done] { done(std::nullopt); });
        ShowForm(done);
    }

    bool CanRequestAds() override {
        // This comes from the configured behaviour alone; neither status_ nor the player's answer
        // changes it.
        bool can = StandInBehaviour::Current().consent.canRequestAds;
        Deployment::Record("consent", "can_request_ads", {{"result", can}});
        return can;
    }

    // A read, not an operation: not recorded. The regulated area is where the form is asked for.
    bool PrivacyOptionsRequired() override {
        std::lock_guard lock(mutex_);
        return status_ == ConsentInformationStatus::Required || status_ == ConsentInformationStatus::Obtained;
    }

    void ShowPrivacyOptionsForm(Completion done) override {
        Deployment::Record("consent", "show_privacy_options_form");
        // Unlike the first request, this also shows the form when the status is Obtained, so that
        // a given answer can be changed.
        if (!PrivacyOptionsRequired()) return StandInContext::Get().After(0, [done] { done(std::nullopt); });
        ShowForm(done);
    }

private:
    // The form loads, then shows over the game; the answer is stored before the completion runs.
    void ShowForm(Completion done) {
        const auto& b = StandInBehaviour::Current().consent;
        StandInContext& context = StandInContext::Get();
        // A configured form error is reported after the latency; no form opens, and the stored
        // answer and status stay as they were.
        if (b.formError) return context.After(b.latency, [done] { done(kFormError); });
        // The settings are copied now, so the form uses the values from the time of the call even
        // if the behaviour changes during the latency.
        std::string preset = b.purposes;
        int gdprApplies = b.gdprApplies;
        bool autoAnswer = StandInBehaviour::Current().autoClose;
        context.After(b.latency, [this, done, preset, gdprApplies, autoAnswer] {
            // The overlay is made of game objects, so opening it is handed to the main thread once
            // the latency is over. The world is looked up there, not at the time of the call.
            StandInContext::Get().OnMain([this, done, preset, gdprApplies, autoAnswer] {
                World* world = StandInContext::Get().world();
                if (!world) return;
                auto answered =
                    StandInContext::Get().Guard([this, done, gdprApplies](const std::string& purposes) {
                        // The order matters: preferences first, then the status, then the
                        // completion, so that code run by the completion finds the new answer in
                        // both places.
                        AppPreferences::SetString("IABTCF_PurposeConsents", purposes);
                        AppPreferences::SetInt("IABTCF_gdprApplies", gdprApplies);
                        {
                            std::lock_guard lock(mutex_);
                            status_ = ConsentInformationStatus::Obtained;
                        }
                        StandInContext::Get().After(0, [done] { done(std::nullopt); });
                    });
                ConsentFormView::Open(*world, preset, autoAnswer, answered);
            });
        });
    }

    // Guards status_ and nothing else; hold it just for the read or write, never while a
    // completion runs.
    std::mutex mutex_;
    ConsentInformationStatus status_ = ConsentInformationStatus::Unknown;
};

} // namespace

std::unique_ptr<ConsentForm> MakeConsentStandIn() {
    return std::make_unique<ConsentStandIn>();
}

} // namespace br
