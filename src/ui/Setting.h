#pragma once
#include <vector>

#include "platform/engine/Ref.h"
#include "ui/Popup.h"

namespace br {

template <class T> class TypeBuilder;
class SettingBtn;

// The settings popup: music, sound and vibration toggles, a close button and the privacy
// policy. Its operations are wired to the popup's buttons in the scene.
class Setting : public Popup {
public:
    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<Setting>& t);

    // The popup's toggles; kept for the scene, nothing reads it.
    std::vector<Ref<SettingBtn>> _listBtn;
    // The "Privacy choices" row: shown only where the player may change the consent answer.
    Ref<GameObject> _privacyChoices;

    // Each time the popup opens, the privacy-choices row is shown or hidden.
    void OnEnable() override;

    // Starts the music when the stored music switch is 1, else stops it.
    void SetUpSettingPopup();
    // Hides the popup.
    void CloseSetting();
    // Intentionally empty: the close button's own hook.
    void OnClickClose();
    // Opens the privacy-policy address (deployment setting "privacyPolicyUrl") in the system browser.
    void OnClickPrivacyPolicy();
    // Opens the consent form again; the answer is applied to both advert networks at once.
    void OnClickPrivacyChoices();
};

} // namespace br
