/*
 * Exposes onClick to data and runs it on a pointer click, provided the widget is interactable at
 * that moment.
 */
#include "platform/ui/Button.h"

#include "platform/engine/EventListCodec.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void Button::Register(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

} // namespace br
