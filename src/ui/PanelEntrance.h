#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class CanvasGroup;

// A panel's entrance: each time its object is enabled it waits `delay`, then grows from
// fromScale to full size with a small overshoot while its opacity group fades in. It runs on
// wall-clock time (a panel opened in slow motion enters at normal speed). While it waits out its
// delay the panel is invisible and lets taps through to what lies below; once it shows it takes
// taps (without a delay, from the frame it opens).
// With waitForOverlays it also holds back while an outside service's overlay is open (the
// store's review dialogue), as the paused application holds it on a phone.
class PanelEntrance : public Component {
public:
    // What grows; none: this object.
    Ref<GameObject> target;
    // Wall seconds before the entrance starts.
    float delay = 0;
    // Wall seconds the entrance itself takes.
    float duration = 0.3f;
    // The target's scale when the entrance begins.
    float fromScale = 0.8f;
    // Holds the entrance while an outside service's overlay is open.
    bool waitForOverlays = false;

    // Data: the fields above; bindable Close.
    static void Register(TypeBuilder<PanelEntrance>& t);
    // Hides the panel (its object): for a close button.
    void Close();
    // Starts the entrance (the panel is hidden until it begins).
    void OnEnable() override;
    // Runs the entrance: waits out the delay (and the overlays), then grows and fades the panel in.
    void Update() override;
    // A panel closed mid-way is left whole for its next opening.
    void OnDisable() override;
    // The entrance is over (or not running).
    bool entered() const { return !running_; }

private:
    void Apply(float scale, float alpha, bool blocks);

    bool running_ = false;
    float elapsed_ = 0;
};

} // namespace br
