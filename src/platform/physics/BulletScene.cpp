#include "platform/physics/BulletSceneInternal.h"

#include "platform/physics/PhysicsRecordsInternal.h"

namespace br {

namespace {
// Enough iterations for ragdolls to keep their joint limits and come to rest; the gap the solver
// leaves in locked joints is closed after each step (PhysicsWorld::ProjectLimits).
constexpr int kSolverIterations = 10;

// What a Bullet object stands for, as far as pairing goes.
struct PairSide {
    const BodyRecord* body = nullptr; // the body it belongs to
    bool trigger = false;
    bool solid = false;
    bool dynamic = false;
};

PairSide SideOf(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
    case kBodyObject: {
        auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
        return {b, false, !b->solids.empty(), !b->kinematic};
    }
    case kColliderObject: {
        // Own objects are static colliders or triggers; a body's solid colliders are in its compound.
        auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
        return {c->body, c->trigger, !c->trigger, false};
    }
    default:
        return {};
    }
}
} // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    PairSide x = SideOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    PairSide y = SideOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (x.body && x.body == y.body) return false;
    if (x.trigger || y.trigger) return (x.trigger || x.solid) && (y.trigger || y.solid) && (x.body || y.body);
    return x.solid && y.solid && (x.dynamic || y.dynamic);
}

BulletScene::BulletScene()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      anchorShape_(std::make_unique<btEmptyShape>()) {
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    world_->getSolverInfo().m_numIterations = kSolverIterations;
    // Static objects' bounds are updated by hand when they move; only awake objects each step.
    world_->setForceUpdateAllAabbs(false);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, anchorShape_.get());
    anchor_ = std::make_unique<btRigidBody>(info);
}

BulletScene::~BulletScene() = default;

void BulletScene::Step(float dt) {
    // No substeps: the engine's frame already runs whole fixed steps.
    world_->stepSimulation(dt, 0, dt);
}

void BulletScene::UpdateBounds() {
    world_->updateAabbs();
}

} // namespace br
