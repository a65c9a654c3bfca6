#pragma once
// Engine only: what the physics world keeps for each enabled physics component, with its
// Bullet objects. Included by physics sources, never by game code.
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/DistanceLimitInternal.h"

namespace br {

class Collider;
class ConfigurableJoint;
class Rigidbody;
class Transform;
struct BodyRecord;

// User indices of Bullet collision objects: what their user pointer points at.
enum BulletObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// What a step last derived from the pose of a static or kinematic Bullet object (a static
// collider, a trigger or a kinematic body), so that later steps can reuse it while the object
// keeps still: its bounds, and a kinematic body's velocity once it was made from a pose that had
// not moved. Bullet counts every change of an object's pose in its update revision, which
// starts again with every new Bullet object: the state is reset whenever one is built.
struct StillState {
    int shapeEpoch = 0; // counts moves of a body's compound children (they change its bounds)
    int boundsRevision = -1;
    int boundsShapeEpoch = -1;
    const btBroadphaseProxy* boundsProxy = nullptr;
    btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
    int velocityRevision = -1;
    btScalar velocityStep = 0;
    // A kinematic body's speed over its last move is made only when something reads it (see
    // StepWorld): until then the step keeps the pose the move started from and its length.
    bool velocityPending = false;
    btScalar pendingStep = 0;
    btTransform movedFrom = btTransform::getIdentity();
};

// An enabled collider. Static colliders and triggers have a Bullet object of their own; the
// solid colliders of a body are children of the body's compound shape.
struct ColliderRecord {
    uint64_t serial = 0; // order of enabling: ties in query results, trigger pair keys
    Collider* collider = nullptr;
    const Transform* transform = nullptr; // the collider's, for the life of the record
    uint32_t pulledVersion = 0;           // its keptVersion when the pose was last read
    uint32_t checkedVersion = 0;          // its keptVersion when `chain` was last found intact
    BodyRecord* body = nullptr;           // the owning body, or null for a static collider
    bool dirty = true;                    // shape, trigger flag or owner changed: rebuild at the next flush

    // As built:
    ColliderGeometry geometry;
    bool trigger = false;
    uint32_t layerBit = 1;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // own object (static colliders and triggers)
    uint64_t objectSerial = 0;                 // a new one for every own object built
    int childIndex = -1;                       // in the body's compound (solid body colliders)
    glm::vec3 placedPosition{0};               // object pose last given to the own object
    glm::quat placedRotation{1, 0, 0, 0};
    StillState still;
    // The parents met going up from the collider's object to the owner's object (or the root);
    // a change here means a re-parenting that may change the owner.
    std::vector<const Transform*> chain;
};

// An enabled Rigidbody: a Bullet rigid body on a compound of its solid colliders, in a frame at
// its centre of mass along its principal axes (`principal`, relative to the object's frame).
struct BodyRecord {
    uint64_t serial = 0;
    Rigidbody* rigidbody = nullptr;
    const Transform* transform = nullptr;   // the body's, for the life of the record
    uint32_t pulledVersion = 0;             // its keptVersion when the pose was last read
    bool dirty = true;                      // rebuild at the next flush
    std::vector<ColliderRecord*> colliders; // attached colliders, triggers included

    // As built:
    std::vector<ColliderRecord*> solids;      // compound children by child index
    std::vector<ColliderRecord*> childSolids; // those of them on other objects than the body's
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    btTransform principal = btTransform::getIdentity();
    btTransform fromPrincipal = btTransform::getIdentity(); // principal.inverse()
    bool built = false;
    bool kinematic = false;
    glm::vec3 placedPosition{0}; // object pose last read from or written to the transform
    glm::quat placedRotation{1, 0, 0, 0};
    StillState still;
};

// The still state of a Bullet object made by the physics world, or null for any other.
inline StillState* StillStateOf(btCollisionObject* o) {
    switch (o->getUserIndex()) {
    case kColliderObject:
        return &static_cast<ColliderRecord*>(o->getUserPointer())->still;
    case kBodyObject:
        return &static_cast<BodyRecord*>(o->getUserPointer())->still;
    default:
        return nullptr;
    }
}

// An enabled ConfigurableJoint: a six-axis Bullet constraint, plus a distance limit when linear
// axes are Limited and the gap of its Locked linear axes, closed after every step. Active only
// while both ends are in the world and one of them is dynamic.
struct JointRecord {
    uint64_t serial = 0;
    ConfigurableJoint* joint = nullptr;
    bool dirty = true;
    BodyRecord* own = nullptr;       // as last resolved
    BodyRecord* connected = nullptr; // as last resolved; null for the world
    std::unique_ptr<btTypedConstraint> sixAxis;
    std::unique_ptr<btTypedConstraint> distance;
    std::optional<AnchorGap> locked; // between the six-axis constraint's bodies A and B

    bool Touches(const BodyRecord* b) const { return own == b || connected == b; }
};

// World pose of a collider's shape (its centre), as the simulation has it.
inline btTransform ShapePose(const ColliderRecord& c) {
    if (c.object) return c.object->getWorldTransform();
    return c.body->body->getWorldTransform() * c.body->compound->getChildTransform(c.childIndex);
}

} // namespace br
