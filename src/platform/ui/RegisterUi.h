#pragma once

namespace br {

class TypeRegistry;

// Registers every component type of this layer.
void RegisterUiTypes(TypeRegistry& registry);

} // namespace br
