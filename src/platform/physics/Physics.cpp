/*
 * Forwards each free function to the world's PhysicsWorld system with its arguments unchanged, so
 * callers need only a World. It keeps no state; argument checks, pending changes and the order of
 * results are handled there.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace br::Physics {

bool Raycast(World& world, const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
             float maxDistance, uint32_t layerMask) {
    return world.GetSystem<PhysicsWorld>().Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> RaycastAll(World& world, const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance, uint32_t layerMask) {
    // An empty result covers both a miss and an unusable ray, such as a zero direction.
    return world.GetSystem<PhysicsWorld>().RaycastAll(origin, direction, maxDistance, layerMask);
}

std::vector<Collider*> OverlapSphere(World& world, const glm::vec3& centre, float radius,
                                     uint32_t layerMask) {
    return world.GetSystem<PhysicsWorld>().OverlapSphere(centre, radius, layerMask);
}

void SyncTransforms(World& world) {
    world.GetSystem<PhysicsWorld>().SyncTransforms();
}

} // namespace br::Physics
