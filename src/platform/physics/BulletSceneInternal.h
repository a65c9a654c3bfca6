#pragma once
// Engine only: the Bullet simulation behind a PhysicsWorld.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace br {

// Decides which pairs of Bullet objects are worth a narrow-phase test: solid pairs with a
// dynamic body, and trigger pairs where one side belongs to a body. Nothing of one body meets
// itself. Bullet's group masks are not used.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet's dispatcher, which skips the contact test of a pair of two still colliders of our own
// (static colliders and triggers; a trigger touching the ground or another trigger) once a test
// left the pair's contacts as they were: with the same poses and the same contacts, the test
// would only make them again. Every other pair is tested as Bullet tests it.
class StepDispatcher final : public btCollisionDispatcher {
public:
    explicit StepDispatcher(btCollisionConfiguration* config);
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

private:
    // A pair of still colliders as last tested: the poses, and the contacts the test left.
    struct StillPair {
        const btCollisionAlgorithm* algorithm = nullptr;
        btTransform pose0, pose1;
        std::vector<const btPersistentManifold*> manifolds;
        std::vector<int> counts;
        std::vector<btManifoldPoint> points;
        bool settled = false; // the last test changed nothing
        uint64_t pass = 0;
    };
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
    // Copies the algorithm's contacts into `into`.
    void Capture(btCollisionAlgorithm& algorithm, StillPair& into);
    static bool SameContacts(const StillPair& a, const StillPair& b);
    // The algorithm's contacts are still those `still` holds (SameContacts without the copy).
    bool Unchanged(btCollisionAlgorithm& algorithm, const StillPair& still);

    std::map<std::pair<uint64_t, uint64_t>, StillPair> stillPairs_;
    StillPair scratch_;
    btManifoldArray manifolds_;
    uint64_t pass_ = 0;
};

// Bullet's world with two per-step passes that skip what a still object would only make again:
// the bounds of static and kinematic objects that have not moved since they were last made, and
// the velocity of a kinematic body that has kept still for two steps. Every other object goes
// through Bullet's own code, in the same order, so the results are those of Bullet's world.
//
// A kinematic body's velocity (made by Bullet from its move over the step) is read only by the
// solver, when the body touches a dynamic one or holds a joint, and by game code asking for it.
// The step keeps the move (where from, how long) and makes the velocity when one of them reads
// it, with Bullet's own code: the same values at every read, and none made for bodies that move
// alone (most living characters' parts, every step).
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config);
    void updateAabbs() override;
    // The bounds of the awake dynamic bodies, as updateSingleAabb makes them, in the world's order.
    void UpdateDynamicBodyBounds();
    void addCollisionObject(btCollisionObject* o, int group = btBroadphaseProxy::StaticFilter,
                            int mask = btBroadphaseProxy::AllFilter ^
                                       btBroadphaseProxy::StaticFilter) override;
    void removeCollisionObject(btCollisionObject* o) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    // updateSingleAabb of an awake dynamic body, the same bounds given the cheaper way (SetBounds).
    void UpdateDynamicBounds(btCollisionObject& o);
    // Makes the velocity of a kinematic body's last move if it is not made yet.
    void SettleVelocity(btRigidBody& body);

    // Bodies have no motion states: there is nothing to hand over after a step.
    void synchronizeMotionStates() override {}

protected:
    void saveKinematicState(btScalar timeStep) override;
    void solveConstraints(btContactSolverInfo& info) override;
    // With no body moving fast enough for continuous collision, a step makes no predictive
    // contacts: only the bodies' hit fractions are reset, as Bullet's pass does.
    void createPredictiveContacts(btScalar timeStep) override;

private:
    // Gives a static or kinematic object's proxy its new bounds, as the broadphase's setAabb does.
    void SetBounds(btBroadphaseProxy& proxy, const btVector3& lo, const btVector3& hi);

    // The objects that can be awake, in the world's order: all but the static colliders, which
    // are put to sleep when made and never woken (nothing wakes a static object unless forced).
    // Made again after objects come or go (a removal moves the last object into its place).
    const btAlignedObjectArray<btCollisionObject*>& Wakeable();

    btRigidBody mover_; // outside the world: Bullet's velocity of a move is made on it
    btAlignedObjectArray<btCollisionObject*> wakeable_;
    bool objectsChanged_ = true;
};

// Owns the Bullet world and its parts, set up for the game's fixed step.
class BulletScene {
public:
    BulletScene();
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }
    btDbvtBroadphase& broadphase() { return *broadphase_; }
    btCollisionDispatcher& dispatcher() { return *dispatcher_; }
    // A fixed body at the origin, outside the world: the far end of joints to the world.
    btRigidBody& anchor() { return *anchor_; }

    // One step of exactly `dt` seconds.
    void Step(float dt);
    // See StepWorld::SettleVelocity.
    void SettleVelocity(btRigidBody& body) { world_->SettleVelocity(body); }
    // Brings every awake object's bounds up to date, so queries between steps see the new poses.
    void UpdateBounds();
    // The same right after a step: only awake dynamic bodies moved in it.
    void UpdateStepBounds();

private:
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<StepDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<StepWorld> world_;
    std::unique_ptr<btEmptyShape> anchorShape_;
    std::unique_ptr<btRigidBody> anchor_;
    PairFilter filter_;
};

} // namespace br
