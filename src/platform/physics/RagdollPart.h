#pragma once
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/FieldCodec.h"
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

// Data form: an object whose keys are the field names above; missing keys keep their defaults.
template <> struct FieldCodec<RagdollPart> {
    static constexpr bool kReference = false;
    static const char* Name() { return "ragdoll part"; }
    static nlohmann::json Get(const RagdollPart& p);
    static std::string Set(RagdollPart& p, const nlohmann::json& j, RefResolver& refs);
    static void Copy(RagdollPart& d, const RagdollPart& s, const RefRemap&) { d = s; }
};

} // namespace br
