#pragma once
#include "platform/app/AppHooks.h"

namespace br {

// The binary's entry: parses the command line and runs the chosen mode (window, headless,
// autoplayer, scenario, screenshot, validation). Returns the process exit code.
int RunApplication(int argc, char** argv, const AppHooks& hooks);

} // namespace br
