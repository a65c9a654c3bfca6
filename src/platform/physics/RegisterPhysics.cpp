#include "platform/physics/RegisterPhysics.h"

#include "platform/engine/TypeRegistry.h"

namespace br {

void RegisterPhysicsTypes(TypeRegistry& /*registry*/) {}

} // namespace br
