#include "platform/render/RegisterRender.h"

#include "platform/engine/TypeRegistry.h"

namespace br {

void RegisterRenderTypes(TypeRegistry& /*registry*/) {}

} // namespace br
