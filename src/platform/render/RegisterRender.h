#pragma once

namespace br {

class TypeRegistry;

// Registers every component type of this layer.
void RegisterRenderTypes(TypeRegistry& registry);

} // namespace br
