/*
 * Keeps the pressed flag and turns it, together with interactability, into a tint on the target
 * graphic. Pointer events change just the flag; the colour follows when ApplyLook runs with the
 * groups' verdict, which IsInteractable works out for itself.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace br {

void Selectable::Register(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // A press must not survive until the widget is enabled again.
    pressed_ = false;
    targetGraphic.With([](Graphic& g) { g.SetTint(Color{}); });
}

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The nearest enabled group decides first: a refusing one ends the walk even if it also
    // ignores its parents.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    return true;
}

void Selectable::ApplyLook(bool groupsAllow) {
    bool usable = interactable && groupsAllow;
    // Disabled wins over pressed.
    Color tint = !usable ? disabledColor : pressed_ ? pressedColor : normalColor;
    targetGraphic.With([&](Graphic& g) { g.SetTint(tint); });
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

} // namespace br
