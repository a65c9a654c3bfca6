#pragma once

namespace br {

// Registers the sound catalogue, the settings popup, the toast, the small interface widgets
// and the daily-reward panel.
void RegisterShellTypes();

} // namespace br
