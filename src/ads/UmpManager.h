#pragma once
#include <array>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/services/ConsentForm.h"

namespace br {

template <class T> class TypeBuilder;

// Runs the player's advertising consent at start-up: asks the consent form SDK for the state,
// shows the form where it is required, reads the answer back from the IABTCF preferences, stores
// whether personalised adverts are allowed ("AdsPersonalized"), hands the answer to analytics and
// attribution, and starts both advert networks with it. One sits in the first scene.
class UmpManager : public Component {
public:
    // Working copy of the purpose-consent text; the decision reads purposes 1 to 10.
    std::array<char, 11> purposeConsentsDefault{};
    // Consent to purpose 1 (storing and reading information on the device).
    bool datastore = false;
    // Personalised adverts allowed: the mediation SDK's has-user-consent flag.
    bool isAdPersonalized = false;

    static void Register(TypeBuilder<UmpManager>& t);
    void Start() override;
    // Whether the player may change the answer later (the regulated area): the settings offer it.
    static bool PrivacyChoicesOffered();
    // Shows the consent form again; the new answer is applied as a first answer is.
    void ShowPrivacyChoices();

private:
    void OnConsentInfoUpdated(const std::optional<FormError>& error);
    void OnFormAnswered();
    void StartAds();
};

} // namespace br
