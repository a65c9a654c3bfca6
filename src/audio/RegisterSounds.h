#pragma once

namespace br {

// Registers the game's sound types: the music and effect managers, the sound catalogue and the
// list of playing sources.
void RegisterSoundsTypes();

} // namespace br
