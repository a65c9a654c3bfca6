#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/services/OverlayView.h"

namespace br {

class GameObject;
class Toggle;
class World;

// The consent form: consent, do not consent, or manage options with one switch per purpose.
// Its answer is the purpose-consent text ("1" given, "0" refused, purpose 1 first).
class ConsentFormView : public OverlayView {
public:
    static void Register(TypeBuilder<ConsentFormView>& t);

    // Opens the form; `answered(purposes)` runs on the main thread when the player answers. With
    // `autoAnswer` set it answers `preset` by itself after a second, as a player would.
    static ConsentFormView& Open(World& world, const std::string& preset, bool autoAnswer,
                                 std::function<void(const std::string&)> answered);

    // The form's buttons: all purposes given, all refused, the switches shown, the switches stored.
    void Consent();
    void DoNotConsent();
    void ManageOptions();
    void ConfirmChoices();

    // How the switches start, and the answer when it answers by itself.
    std::string preset;

protected:
    void OnTimedClose() override;

private:
    void Answer(const std::string& purposes);
    std::function<void(const std::string&)> answered_;
    Ref<GameObject> choices_;
    Ref<GameObject> options_;
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace br
