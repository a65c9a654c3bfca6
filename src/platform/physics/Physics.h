#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

#include "platform/physics/RaycastHit.h"

namespace br {

class Collider;
class World;

// Scene queries against the colliders of a world, as of its last fixed step plus every change
// made since through the physics components (enabling, trigger flags, sizes, new objects).
// Transforms moved since the last step are seen after the next step, or after SyncTransforms.
// Queries see triggers, skip disabled colliders and inactive objects, and report each collider
// of a compound body on its own. A ray that starts inside a collider does not hit that collider.
namespace Physics {

// Every layer; the default mask of every query.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// The default length of a ray: no limit.
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The nearest hit along the ray within maxDistance; false (and `hit` untouched) when none.
// `direction` need not be of unit length; a zero direction hits nothing.
bool Raycast(World& world, const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
             float maxDistance = kInfinity, uint32_t layerMask = kAllLayers);
// Every collider the ray enters, nearest first (ties in the order the colliders were made).
std::vector<RaycastHit> RaycastAll(World& world, const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance = kInfinity, uint32_t layerMask = kAllLayers);
// Every collider touching or inside the sphere, in the order the colliders were made.
std::vector<Collider*> OverlapSphere(World& world, const glm::vec3& centre, float radius,
                                     uint32_t layerMask = kAllLayers);
// Moves the physics copies of every static collider and body to their transforms now, as the
// next fixed step would. Costs a pass over every collider; for tools and tests.
void SyncTransforms(World& world);

} // namespace Physics
} // namespace br
