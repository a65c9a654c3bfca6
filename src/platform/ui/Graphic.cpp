/*
 * Binds colour and tap catching to data and multiplies the drawn colour together; fade and group
 * alpha affect opacity only.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/TypeRegistry.h"

namespace br {

void Graphic::Register(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b,
            color.a * tint_.a * fadeAlpha_ * groupAlpha};
}

} // namespace br
