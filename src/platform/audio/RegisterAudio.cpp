#include "platform/audio/RegisterAudio.h"

#include "platform/engine/TypeRegistry.h"

namespace br {

void RegisterAudioTypes(TypeRegistry& /*registry*/) {}

} // namespace br
