#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace br {

template <class T> class TypeBuilder;

// The toast: a short message over everything for displayTime seconds. One toast at a time; a
// message asked for while one shows is dropped, not queued. Lives on an object that stays active
// (the panel itself is hidden between toasts), since deactivating the manager would drop the
// pending hide.
class ToastManager : public Component {
public:
    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<ToastManager>& t);
    // Publishes itself; a newer scene's toast replaces the old one.
    void Start() override;
    // The published toast tells the player, once, when progress stops being saved.
    void Update() override;

    // The toast service, filled when it starts (the scene's first frame); empty before.
    static inline Ref<ToastManager> instance;

    // The toast's message label.
    Ref<Text> toastText;
    // The panel shown while a toast is up.
    Ref<GameObject> toastPanel;
    // Seconds of game time a toast stays up.
    float displayTime = 1.5f;
    // A toast is on screen.
    bool isDisplaying = false;

    // Shows the message unchanged and hides it displayTime seconds (as it is now) later; does
    // nothing while a toast is on screen.
    void ShowToast(const std::string& message);
    // Ends the toast now (also the delayed call ShowToast schedules).
    void HideToast();
};

} // namespace br
