#pragma once

namespace br {

class TypeRegistry;

// Registers every component type of this layer.
void RegisterMotionTypes(TypeRegistry& registry);

} // namespace br
