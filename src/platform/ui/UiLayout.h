#pragma once
#include <optional>

#include "platform/ui/UiRect.h"

namespace br {

class Canvas;
class GameObject;

// The layout rules of the interface, as pure functions of the hierarchy and the window size.
namespace UiLayout {
// The root rectangle of a canvas: centred on the window, reference units scaled to fit.
WidgetLayout OfCanvas(const Canvas& canvas, int screenWidth, int screenHeight);
// A child inside its parent's layout (pass-through when the child has no RectTransform).
WidgetLayout OfChild(const WidgetLayout& parent, const GameObject& child);
// The outermost canvas above or on the object; null when there is none.
const Canvas* RootCanvas(const GameObject& object);
// The object's layout, walking up to its root canvas; nullopt outside any canvas.
std::optional<WidgetLayout> Of(const GameObject& object, int screenWidth, int screenHeight);
} // namespace UiLayout

} // namespace br
