#pragma once

namespace br {

class TypeRegistry;

// Registers every component type of this layer.
void RegisterPhysicsTypes(TypeRegistry& registry);

} // namespace br
