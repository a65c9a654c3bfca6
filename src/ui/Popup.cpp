/*
 * Exposes the popup's animation fields to scene data under their exact member names; the class has
 * no behaviour of its own here.
 */
#include "ui/Popup.h"

#include "platform/engine/TypeRegistry.h"

namespace br {

void Popup::Register(TypeBuilder<Popup>& t) {
    t.Field("_rectTransform", &Popup::_rectTransform);
    t.Field("_mask", &Popup::_mask);
    t.Field("_panel", &Popup::_panel);
    t.Field("_targetAlpha", &Popup::_targetAlpha);
    t.Field("_fullScale", &Popup::_fullScale);
    t.Field("_isAllowClick", &Popup::_isAllowClick);
}

} // namespace br
