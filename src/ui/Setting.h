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
    static void Register(TypeBuilder<Setting>& t);

    // The popup's toggles; kept for the scene, nothing reads it.
    std::vector<Ref<SettingBtn>> _listBtn;

    // Starts the music when the stored music switch is 1, else stops it.
    void SetUpSettingPopup();
    // Hides the popup.
    void CloseSetting();
    // Intentionally empty: the close button's own hook.
    void OnClickClose();
    // Opens the privacy-policy address (deployment setting "privacyPolicyUrl") in the system browser.
    void OnClickPrivacyPolicy();
};

} // namespace br
