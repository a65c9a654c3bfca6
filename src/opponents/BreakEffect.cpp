/*
 * Registers the burst and its broken flag so data can set them.
 */
#include "opponents/BreakEffect.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void BreakEffect::Register(TypeBuilder<BreakEffect>& t) {
    t.Field("breakEffect", &BreakEffect::breakEffect);
    t.Field("broken", &BreakEffect::broken);
}

} // namespace br
