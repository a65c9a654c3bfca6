#pragma once
#include <glm/vec4.hpp>

namespace br {

// Linear RGBA in 0..1. In data: "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    glm::vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

} // namespace br
