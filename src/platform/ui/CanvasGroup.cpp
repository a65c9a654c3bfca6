/*
 * Binds the group's four settings to data under their member names; the class holds plain values
 * and computes nothing itself.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/TypeRegistry.h"

namespace br {

void CanvasGroup::Register(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

} // namespace br
