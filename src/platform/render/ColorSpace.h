#pragma once
#include <algorithm>
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/engine/Color.h"

namespace br {

// Display colour to linear light, the space lighting is computed in. Gamma 2, as the shaders
// use (see surface.frag).
inline glm::vec3 ToLinear(const Color& c) {
    return {c.r * c.r, c.g * c.g, c.b * c.b};
}

// A 0..1 channel as a byte (vertex colours, pixels).
inline uint8_t ColorByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Writes a colour into four bytes (a vertex or a pixel).
inline void StoreColor(uint8_t* out, const Color& c) {
    out[0] = ColorByte(c.r);
    out[1] = ColorByte(c.g);
    out[2] = ColorByte(c.b);
    out[3] = ColorByte(c.a);
}

} // namespace br
