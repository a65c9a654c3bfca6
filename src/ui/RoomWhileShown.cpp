/*
 * Resizes the card from the row's own enable and disable calls, so no per-frame work is needed.
 */
#include "ui/RoomWhileShown.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace br {

void RoomWhileShown::Register(TypeBuilder<RoomWhileShown>& t) {
    t.Field("card", &RoomWhileShown::card);
    t.Field("heightShown", &RoomWhileShown::heightShown);
    t.Field("heightHidden", &RoomWhileShown::heightHidden);
}

void RoomWhileShown::SetHeight(float h) {
    // Only the height changes, the width stays; an empty card reference is skipped.
    if (RectTransform* r = card.Get()) r->sizeDelta.y = h;
}

void RoomWhileShown::OnEnable() {
    SetHeight(heightShown);
}

void RoomWhileShown::OnDisable() {
    SetHeight(heightHidden);
}

} // namespace br
