/*
 * Makes the marker's text field zA settable from scene data.
 */
#include "ui/debugTransform.h"

#include "platform/engine/TypeRegistry.h"

namespace br {

void debugTransform::Register(TypeBuilder<debugTransform>& t) {
    t.Field("zA", &debugTransform::zA);
}

} // namespace br
