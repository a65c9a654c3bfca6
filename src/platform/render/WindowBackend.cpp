#include "platform/render/WindowBackend.h"

#include "platform/engine/Log.h"

namespace br {

int RunWindowed(World&, const WindowOptions&) {
    Log::Error("this build has no window backend yet; use --headless");
    return 1;
}

} // namespace br
