/*
 * Registers the two pane references as data fields and does nothing else.
 */
#include "opponents/GlassBreak.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void GlassBreak::Register(TypeBuilder<GlassBreak>& t) {
    t.Field("glass", &GlassBreak::glass);
    t.Field("brokenGlass", &GlassBreak::brokenGlass);
}

} // namespace br
