#include "platform/services/RegisterServices.h"

#include "platform/engine/TypeRegistry.h"

namespace br {

void RegisterServicesTypes(TypeRegistry& /*registry*/) {}

} // namespace br
