#pragma once
#include <glm/vec3.hpp>

namespace br {

// A half-line in world space; `direction` is unit length when made by a camera.
struct Ray {
    glm::vec3 origin{0, 0, 0};
    glm::vec3 direction{0, 0, 1};
    // The point `distance` metres along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace br
