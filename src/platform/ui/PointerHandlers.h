#pragma once
#include <glm/vec2.hpp>

namespace br {

class GameObject;

// What a widget learns about a pointer event.
struct PointerEventData {
    glm::vec2 position{0, 0};            // window pixels from the top left
    GameObject* pressedObject = nullptr; // the object that took the press (null before one)
};

// Components that want pointer events implement these next to Component. The interface sends an
// event to the first enabled component implementing it on the topmost widget under the pointer or
// on its nearest ancestor that has one. Events never consume the pointer: the 3D scene sees the
// same press and release.
//
// Press: the pointer goes down over the widget.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
// Release: sent to the handler that took the press, wherever the pointer is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Click: press and release over the same handler.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

} // namespace br
