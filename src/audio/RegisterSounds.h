#pragma once

namespace br {

// Registers the game's sound types: the music and effect managers, the sound catalogue, the
// list of playing sources and the per-level music.
void RegisterSoundsTypes();

} // namespace br
