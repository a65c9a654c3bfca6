#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Ref.h"

namespace br {

class GameObject;
class Rigidbody;

// Lets a character's ragdoll fall: every body's collider is switched on and the body made
// dynamic. The body on `hit` takes `push` as an impulse; with no hit object (a blast or a fall)
// every body takes it as a force instead. Returns the hit body, or null.
Rigidbody* KnockDown(const std::vector<Ref<Rigidbody>>& bodies, const GameObject* hit, const glm::vec3& push);

} // namespace br
