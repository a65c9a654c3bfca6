#pragma once

namespace br {

class TypeRegistry;

// Registers every component type of this layer.
void RegisterAudioTypes(TypeRegistry& registry);

} // namespace br
