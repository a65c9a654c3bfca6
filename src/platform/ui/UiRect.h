#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace br {

// An axis-aligned rectangle: min corner and size. In a widget's local space y points up (as
// anchors do); in window pixels y points down.
struct UiRect {
    glm::vec2 min{0, 0};
    glm::vec2 size{0, 0};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const UiRect&) const = default;
};

// Where a widget is: its rectangle in its own local space (origin at its pivot) and the matrix
// from that space to window pixels. `canvasScale` is window pixels per canvas unit.
struct WidgetLayout {
    glm::mat3 toScreen{1.0f};
    UiRect rect;
    float canvasScale = 1;

    glm::vec2 ToScreen(glm::vec2 local) const {
        glm::vec3 p = toScreen * glm::vec3(local, 1);
        return {p.x, p.y};
    }
    // Window pixels to local space; a degenerate matrix (zero scale) maps everything far away.
    glm::vec2 ToLocal(glm::vec2 screen) const;
    // The four corners in window pixels: local bottom left, bottom right, top right, top left.
    void Corners(glm::vec2 out[4]) const;
    // The smallest window-pixel rectangle holding the widget (y down).
    UiRect ScreenBounds() const;
    bool ContainsScreenPoint(glm::vec2 screen) const { return rect.Contains(ToLocal(screen)); }
};

} // namespace br
