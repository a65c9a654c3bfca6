#pragma once
#include <filesystem>

namespace br {

// The default data folder: $XDG_DATA_HOME/bladerail, else $HOME/.local/share/bladerail (the home
// folder from the password database when HOME is unset). Not created here; KeyValueStore::Open does.
std::filesystem::path DefaultDataDir();

} // namespace br
