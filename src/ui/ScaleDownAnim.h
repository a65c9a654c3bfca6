#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace br {

template <class T> class TypeBuilder;

// Shrinks a control while a finger is on it and eases it back after. Every frame each scale
// axis closes min(frame time × m_power, 1) of its gap to the target, so a control whose axes
// differ ends up uniformly at its x scale.
class ScaleDownAnim : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    // Lists the fields scene data sets.
    static void Register(TypeBuilder<ScaleDownAnim>& t);
    // Takes the control's current x scale as its resting scale.
    void Awake() override;
    // Moves the scale one step towards the pressed or the resting scale.
    void Update() override;
    // A finger went down on the control: shrink.
    void OnPointerDown(const PointerEventData& e) override;
    // The finger lifted: ease back.
    void OnPointerUp(const PointerEventData& e) override;

    // The control's rectangle, found on its object when it wakes.
    Ref<RectTransform> m_rect;
    // The scale while pressed: absolute, not a factor of the resting scale.
    float m_scaleDown = 0.8f;
    // Speed of the approach, per second.
    float m_power = 10;
    // The resting scale, the x scale the control had when it woke.
    float m_initialScale = 1;
    // A finger is on the control.
    bool m_isPressing = false;
};

} // namespace br
