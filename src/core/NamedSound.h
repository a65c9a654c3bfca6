#pragma once
#include <string>

namespace br {

// Plays a named sound of the sound catalogue; skipped when the catalogue is absent.
void PlayNamedSound(const std::string& name);
// Pauses a named sound of the catalogue; skipped when the catalogue is absent.
void PauseNamedSound(const std::string& name);

} // namespace br
