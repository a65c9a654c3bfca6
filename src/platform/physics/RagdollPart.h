#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "platform/physics/ColliderGeometry.h"

namespace br {

// One body part of a Ragdoll, as written in data: which node, its collider, its mass and the
// limits of the joint to its parent part (the nearest ancestor node that is also a part).
// The joint sits at the node's origin; its axis and secondary axis are in the node's local space.
struct RagdollPart {
    std::string bone; // node name, searched below the ragdoll's object
    ColliderShape shape = ColliderShape::Capsule;
    glm::vec3 center{0};
    glm::vec3 size{0.2f}; // box
    float radius = 0.1f;  // sphere and capsule
    float height = 0.4f;  // capsule, caps included
    int direction = 1;    // capsule axis: 0 X, 1 Y, 2 Z
    float mass = 1;
    glm::vec3 axis{0, 1, 0}; // twist axis
    glm::vec3 secondaryAxis{0, 0, 1};
    float twistLow = -20, twistHigh = 20; // degrees about the axis
    float swingY = 30, swingZ = 30;       // +- degrees about the secondary axis and the third
};

} // namespace br
