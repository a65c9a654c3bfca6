#pragma once

namespace br {

// Registers every component type of the game itself (all subsystems).
void RegisterGameTypes();

} // namespace br
