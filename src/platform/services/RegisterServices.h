#pragma once

namespace br {

class TypeRegistry;

// Registers every component type of this layer.
void RegisterServicesTypes(TypeRegistry& registry);

} // namespace br
