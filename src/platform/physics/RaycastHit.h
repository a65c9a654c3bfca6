#pragma once
#include <glm/vec3.hpp>

namespace br {

class Collider;
class GameObject;
class Rigidbody;

// One hit of a ray query. The pointers are valid for the rest of the frame (destroying goes by
// the end of the frame); keep a Ref to hold on to them longer.
struct RaycastHit {
    Collider* collider = nullptr;   // the collider hit: one part of a compound body, not the body
    GameObject* object = nullptr;   // the collider's own object
    Rigidbody* rigidbody = nullptr; // the body the collider belongs to (maybe on an ancestor); null if static
    glm::vec3 point{0};             // world position of the hit
    glm::vec3 normal{0};            // the surface's outward unit normal there
    float distance = 0;             // from the ray's origin, metres
};

} // namespace br
