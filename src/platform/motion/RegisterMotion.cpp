#include "platform/motion/RegisterMotion.h"

#include "platform/engine/TypeRegistry.h"

namespace br {

void RegisterMotionTypes(TypeRegistry& /*registry*/) {}

} // namespace br
