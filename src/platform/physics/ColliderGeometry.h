#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>

namespace br {

// The primitive a collider (or a ragdoll part) is made of.
enum class ColliderShape : uint8_t { Box, Sphere, Capsule };

// Names of ColliderShape values in data.
std::span<const char* const> EnumNames(ColliderShape*);

// A collider's shape in metres, with its object's scale applied, placed in the object's unscaled
// frame. Engine only: what the physics world builds its shapes and queries from.
struct ColliderGeometry {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 offset{0};         // the scaled centre
    glm::vec3 halfExtents{0.5f}; // box
    float radius = 0.5f;         // sphere and capsule
    float halfSegment = 0;       // capsule: half the distance between the centres of its caps
    int axis = 1;                // capsule: 0 along X, 1 along Y, 2 along Z

    // Cubic metres; shares a body's mass out between its colliders.
    float Volume() const;
};

} // namespace br
