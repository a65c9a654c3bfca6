#pragma once

namespace br {

// Registers the game's interface types: the menu and panel managers, the buttons' handlers, the
// settings popup, the toast, the small widgets, the daily-reward panel, the connectivity check
// and the rating prompt.
void RegisterShellTypes();

} // namespace br
