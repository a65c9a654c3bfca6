#pragma once
#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/UiRect.h"

namespace br {

template <class T> class TypeBuilder;

// Placement of a widget inside its parent's rectangle, in canvas units with y up (the
// interface's convention, unlike screen points, which count from the top): anchors are fractions of the
// parent rectangle (0,0 bottom left, 1,1 top right), the pivot a fraction of the widget's own rectangle. The
// object's local scale and Z rotation apply about the pivot; its local x/y position adds to anchoredPosition,
// so tweens that move an object move a widget too. An object without a RectTransform takes its parent's
// rectangle.
class RectTransform : public Component {
public:
    static void Register(TypeBuilder<RectTransform>& t);

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    // Size minus the anchors' span: with equal anchors it is the size itself.
    glm::vec2 sizeDelta{100, 100};

    // Stretches to the parent's rectangle with the given margins (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Laid out for the world's window; an object outside any canvas gets its bare local rectangle.
    WidgetLayout Layout() const;
    // The window-pixel bounds (y down) of the widget as laid out now.
    UiRect ScreenRect() const { return Layout().ScreenBounds(); }
};

} // namespace br
