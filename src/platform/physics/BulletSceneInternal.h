#pragma once
// Engine only: the Bullet simulation behind a PhysicsWorld.
#include <btBulletDynamicsCommon.h>
#include <memory>

namespace br {

// Decides which pairs of Bullet objects are worth a narrow-phase test: solid pairs with a
// dynamic body, and trigger pairs where one side belongs to a body. Nothing of one body meets
// itself. Bullet's group masks are not used.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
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
    // Brings every awake object's bounds up to date, so queries between steps see the new poses.
    void UpdateBounds();

private:
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btEmptyShape> anchorShape_;
    std::unique_ptr<btRigidBody> anchor_;
    PairFilter filter_;
};

} // namespace br
