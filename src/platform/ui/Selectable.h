#pragma once
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace br {

template <class T> class TypeBuilder;
class Graphic;

// Base of buttons and toggles: the interactable flag and the colour tint that shows the state on
// the target graphic (its own graphic when none is set): normal, pressed while the pointer is down
// on it, disabled when it or an opacity group above it is not interactable.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    static void Register(TypeBuilder<Selectable>& t);
    void Awake() override;
    void OnDisable() override;

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Enabled, interactable itself and allowed by every opacity group above it.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    // Puts the state's tint on the target graphic; the interface calls it every frame before drawing.
    void ApplyLook(bool groupsAllow);

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    bool pressed_ = false;
};

} // namespace br
