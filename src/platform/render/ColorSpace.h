#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Color.h"

namespace br {

// Display colour to linear light, the space lighting is computed in. Gamma 2, as the shaders
// use (see surface.frag).
inline glm::vec3 ToLinear(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

} // namespace br
