#include "core/NamedSound.h"

namespace br {

// The sound catalogue joins these once it is part of the game.
void PlayNamedSound(const std::string&) {}
void PauseNamedSound(const std::string&) {}

} // namespace br
