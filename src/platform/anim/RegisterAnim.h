#pragma once

namespace br {

class TypeRegistry;

// Registers every component type of this layer.
void RegisterAnimTypes(TypeRegistry& registry);

} // namespace br
