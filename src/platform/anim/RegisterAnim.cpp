#include "platform/anim/RegisterAnim.h"

#include "platform/engine/TypeRegistry.h"

namespace br {

void RegisterAnimTypes(TypeRegistry& /*registry*/) {}

} // namespace br
