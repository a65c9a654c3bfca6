#pragma once
#include <cmath>
#include <glm/vec3.hpp>

#include "platform/engine/Color.h"

namespace br {

// Display (sRGB-like) colour to linear light, the space lighting is computed in.
inline glm::vec3 ToLinear(const Color& c) {
    return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)};
}

} // namespace br
