/*
 * Registers the placement fields under their data names, sets them from margins, and asks UiLayout
 * for the widget's rectangle at the world's screen size.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/UiLayout.h"

namespace br {

void RectTransform::Register(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Unequal margins move the centre by half their difference: left 10 and right 30 give x -10
    // and a width 40 below the parent's.
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
}

WidgetLayout RectTransform::Layout() const {
    if (auto l = UiLayout::Of(gameObject(), world().screenWidth(), world().screenHeight())) return *l;
    WidgetLayout bare;
    bare.rect = {-pivot * sizeDelta, sizeDelta};
    return bare;
}

} // namespace br
