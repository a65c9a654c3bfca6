#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace br {

// What the consent information update reports (the numbers are the SDK's).
enum class ConsentInformationStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
// "Unknown", "NotRequired", "Required", "Obtained".
const char* NameOf(ConsentInformationStatus s);

// Where a test device pretends to be.
enum class DebugGeography { Disabled, EEA, NotEEA };

// Settings that only apply to the listed test devices.
struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    // Hashed device identifiers that get the debug geography: deployment settings, never logged.
    std::vector<std::string> testDeviceHashedIds;
};

// What the information update asks with.
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

// A failed update or form, only ever used as text.
struct FormError {
    int errorCode = 0;
    std::string message;
};

// The consent form SDK. Answers are stored by the form in the application preferences under the
// IABTCF keys (AppPreferences). Calls on the main thread; completions may arrive on another thread.
class ConsentForm {
public:
    using Completion = std::function<void(std::optional<FormError>)>;
    virtual ~ConsentForm() = default;

    // Asks for the player's consent state; `done` runs once, with an error or none.
    virtual void Update(const ConsentRequestParameters& parameters, Completion done) = 0;
    // What the last update found (an answer on the form makes it obtained).
    virtual ConsentInformationStatus ConsentStatus() = 0;
    // Shows the form when the last update said it is required; `done` runs after it is dismissed
    // (at once when no form is needed).
    virtual void LoadAndShowConsentFormIfRequired(Completion done) = 0;
    // Whether the consent state allows advert requests now.
    virtual bool CanRequestAds() = 0;
    // Whether the player must be offered a way to change the answer (the regulated area).
    virtual bool PrivacyOptionsRequired() = 0;
    // Shows the form again so the player can change the answer; `done` runs after it is
    // dismissed, with the new answer stored.
    virtual void ShowPrivacyOptionsForm(Completion done) = 0;
};

} // namespace br
