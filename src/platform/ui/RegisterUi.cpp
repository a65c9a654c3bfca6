#include "platform/ui/RegisterUi.h"

#include "platform/engine/TypeRegistry.h"

namespace br {

void RegisterUiTypes(TypeRegistry& /*registry*/) {}

} // namespace br
