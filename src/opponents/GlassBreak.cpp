#include "opponents/GlassBreak.h"

namespace br {

void GlassBreak::Register(TypeBuilder<GlassBreak>& t) {
    t.Field("glass", &GlassBreak::glass);
    t.Field("brokenGlass", &GlassBreak::brokenGlass);
}

} // namespace br
