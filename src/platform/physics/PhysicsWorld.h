#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"
#include "platform/physics/RaycastHit.h"

namespace br {

class Collider;
class ConfigurableJoint;
class Rigidbody;
class Transform;
class BulletScene;
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;
class DistanceLimitConstraint;

// The physics of one World, made on first use by World::GetSystem<PhysicsWorld>() (the physics
// components do that when they are enabled). Each fixed step of the frame: static colliders and
// kinematic bodies take their transforms' poses, the simulation advances, dynamic bodies write
// their poses back (parents before children) and new trigger overlaps are collected; they are
// delivered after the step (AfterFixedStep), never inside it. Stepping is deterministic: the same
// objects made in the same order with the same inputs give the same results.
//
// Changes through the components are gathered and applied at the next step or query.
class PhysicsWorld : public EngineSystem {
public:
    // Made by World::GetSystem; an empty Bullet world with gravity along -Y.
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    // Metres per second squared; (0, -9.81, 0) by default.
    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);

    // The queries behind the Physics functions (see Physics.h for their rules).
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       uint32_t layerMask);
    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask);
    void SyncTransforms();

    // One simulation step of `dt`, then the trigger contacts it started (see above).
    void FixedStep(float dt) override;
    void AfterFixedStep() override;

    // Engine only: the components' hooks ----------------------------------------------------
    // Records live from a component's enabling to its disabling; changes are applied lazily.
    ColliderRecord* AddColliderInternal(Collider& c);
    void RemoveColliderInternal(ColliderRecord* r);
    void ColliderChangedInternal(ColliderRecord* r);
    BodyRecord* AddBodyInternal(Rigidbody& b);
    void RemoveBodyInternal(BodyRecord* r);
    void BodyChangedInternal(BodyRecord* r);
    JointRecord* AddJointInternal(ConfigurableJoint& j);
    void RemoveJointInternal(JointRecord* r);
    void JointChangedInternal(JointRecord* r);
    // Applies gathered changes now; cheap when there are none.
    void FlushInternal();
    // Makes a kinematic body's velocity of its last move if the step left it for its first read.
    void SettleVelocityInternal(BodyRecord& r);
    // Counts for tests and benchmarks: bodies, colliders and joints in the simulation.
    struct Stats {
        int bodies = 0, awakeBodies = 0, colliders = 0, joints = 0;
    };
    Stats StatsInternal() const;

private:
    void ResolveOwners();
    void CheckHierarchy();
    void TakeOut(BodyRecord& b);
    void BuildBody(BodyRecord& b);
    void BuildCollider(ColliderRecord& c);
    void BuildJoint(JointRecord& j);
    void DropJoint(JointRecord& j);
    void MarkJointsOf(const BodyRecord& b);
    void PullTransforms();
    void ProjectLimits();
    void PushTransforms();
    void GatherTriggers();
    template <class F>
    void ForEachCandidate(const glm::vec3& aabbMin, const glm::vec3& aabbMax, uint32_t mask, F&& f);

    glm::vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<BulletScene> scene_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
    // Joints with Locked linear axes, the joints of bodies nearer the root first; rebuilt when
    // a joint is built or dropped.
    std::vector<JointRecord*> lockedOrder_;
    std::vector<DistanceLimitConstraint*> limited_; // the joints' distance limits, in their order
    bool lockedOrderDirty_ = false;                 // either list
    // The step's awake dynamic bodies, in the order their poses are written back.
    struct MovedBody {
        int depth;
        size_t order;
        BodyRecord* body;
    };
    std::vector<MovedBody> moved_;
    // The step's poses to read, and whose they are (a body with whether its own pose is as read).
    std::vector<const Transform*> reads_;
    std::vector<ColliderRecord*> pullColliders_;
    std::vector<std::pair<BodyRecord*, bool>> pullBodies_;
    uint64_t nextSerial_ = 0;
    uint64_t nextObjectSerial_ = 0; // of the colliders' own Bullet objects
    bool dirty_ = false;
    bool topologyDirty_ = false;

    // Trigger overlaps by collider serials (smaller first), and the new ones awaiting delivery.
    std::vector<std::pair<uint64_t, uint64_t>> overlaps_;
    std::vector<std::pair<uint64_t, uint64_t>> overlapsNow_; // the step's list as it is made
    // The last step's list before sorting, and whether `overlaps_` is still made from it.
    std::vector<std::pair<uint64_t, uint64_t>> overlapsSeen_;
    bool overlapsKnown_ = false;
    struct TriggerContact {
        Ref<Collider> a, b;
    };
    std::vector<TriggerContact> pendingContacts_;
};

} // namespace br
