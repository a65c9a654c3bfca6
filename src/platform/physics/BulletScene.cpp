#include "platform/physics/BulletSceneInternal.h"

#include <bit>

#include "platform/physics/PhysicsRecordsInternal.h"

namespace br {

namespace {
// Enough iterations for ragdolls to keep their joint limits and come to rest; the gap the solver
// leaves in locked joints is closed after each step (PhysicsWorld::ProjectLimits).
constexpr int kSolverIterations = 10;

// The same to the bit (a vector's unused fourth lane aside).
static_assert(sizeof(btScalar) == sizeof(uint32_t));
bool Same(btScalar a, btScalar b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool Same(const btVector3& a, const btVector3& b) {
    return Same(a.x(), b.x()) && Same(a.y(), b.y()) && Same(a.z(), b.z());
}
// The two poses are the same to the bit.
bool SameBits(const btTransform& a, const btTransform& b) {
    return Same(a.getOrigin(), b.getOrigin()) && Same(a.getBasis()[0], b.getBasis()[0]) &&
           Same(a.getBasis()[1], b.getBasis()[1]) && Same(a.getBasis()[2], b.getBasis()[2]);
}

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

void StepWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    objectsChanged_ = true;
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
}

void StepWorld::removeCollisionObject(btCollisionObject* o) {
    objectsChanged_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void StepWorld::addRigidBody(btRigidBody* body) {
    objectsChanged_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body);
}

void StepWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    objectsChanged_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void StepWorld::removeRigidBody(btRigidBody* body) {
    objectsChanged_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

const btAlignedObjectArray<btCollisionObject*>& StepWorld::Wakeable() {
    if (m_forceUpdateAllAabbs) return m_collisionObjects;
    if (objectsChanged_) {
        objectsChanged_ = false;
        wakeable_.resize(0);
        for (int i = 0, n = m_collisionObjects.size(); i < n; ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            bool sleepingStatic = o->getUserIndex() == kColliderObject && o->isStaticObject() &&
                                  !static_cast<const ColliderRecord*>(o->getUserPointer())->trigger &&
                                  o->getActivationState() == ISLAND_SLEEPING;
            if (!sleepingStatic) wakeable_.push_back(o);
        }
    }
    return wakeable_;
}

void StepWorld::UpdateDynamicBodyBounds() {
    const btAlignedObjectArray<btCollisionObject*>& objects = Wakeable();
    for (int i = 0, n = objects.size(); i < n; ++i) {
        btCollisionObject* o = objects[i];
        if (o->isActive() && !o->isStaticOrKinematicObject()) UpdateDynamicBounds(*o);
    }
}

void StepWorld::updateAabbs() {
    const btAlignedObjectArray<btCollisionObject*>& objects = Wakeable();
    for (int i = 0, n = objects.size(); i < n; ++i) {
        btCollisionObject* o = objects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        StillState* still = o->isStaticOrKinematicObject() ? StillStateOf(o) : nullptr;
        if (!still) {
            UpdateDynamicBounds(*o);
            continue;
        }
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (still->boundsRevision != o->getUpdateRevisionInternal() || still->boundsProxy != proxy ||
            still->boundsShapeEpoch != still->shapeEpoch) {
            // As updateSingleAabb makes them for an object that is not dynamic.
            btVector3 lo, hi;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
            btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                gContactBreakingThreshold);
            lo -= threshold;
            hi += threshold;
            if (!o->isStaticObject() && (hi - lo).length2() >= btScalar(1e12)) {
                updateSingleAabb(o); // Bullet's own handling of a runaway object
                continue;
            }
            still->boundsMin = lo;
            still->boundsMax = hi;
            still->boundsRevision = o->getUpdateRevisionInternal();
            still->boundsProxy = proxy;
            still->boundsShapeEpoch = still->shapeEpoch;
        }
        SetBounds(*proxy, still->boundsMin, still->boundsMax);
    }
}

void StepWorld::UpdateDynamicBounds(btCollisionObject& o) {
    btRigidBody* body = btRigidBody::upcast(&o);
    if (!body || o.isStaticOrKinematicObject()) {
        updateSingleAabb(&o);
        return;
    }
    // As updateSingleAabb makes them for a dynamic body: where it is and where it is heading.
    btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    lo -= threshold;
    hi += threshold;
    if (getDispatchInfo().m_useContinuous) {
        btVector3 lo2, hi2;
        o.getCollisionShape()->getAabb(o.getInterpolationWorldTransform(), lo2, hi2);
        lo2 -= threshold;
        hi2 += threshold;
        lo.setMin(lo2);
        hi.setMax(hi2);
    }
    if ((hi - lo).length2() >= btScalar(1e12)) {
        updateSingleAabb(&o); // Bullet's own handling of a runaway object
        return;
    }
    SetBounds(*o.getBroadphaseHandle(), lo, hi);
}

void StepWorld::SetBounds(btBroadphaseProxy& proxy, const btVector3& lo, const btVector3& hi) {
    // The broadphase's tree keeps each moving proxy in a leaf a margin larger than its bounds; new
    // bounds inside that leaf change nothing in the tree and meet no new pairs. The broadphase then
    // only takes the bounds and moves the proxy to the head of the current stage's list, which is
    // done here without the rest of its checks. Anything else goes through the broadphase.
    auto& bp = static_cast<btDbvtBroadphase&>(*m_broadphasePairCache);
    auto& p = static_cast<btDbvtProxy&>(proxy);
    if (p.stage == btDbvtBroadphase::STAGECOUNT || !p.leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) {
        bp.setAabb(&proxy, lo, hi, m_dispatcher1);
        return;
    }
    ++bp.m_updates_call;
    btDbvtProxy*& from = bp.m_stageRoots[p.stage];
    if (p.links[0])
        p.links[0]->links[1] = p.links[1];
    else
        from = p.links[1];
    if (p.links[1]) p.links[1]->links[0] = p.links[0];
    p.m_aabbMin = lo;
    p.m_aabbMax = hi;
    p.stage = bp.m_stageCurrent;
    btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
    p.links[0] = nullptr;
    p.links[1] = to;
    if (to) to->links[0] = &p;
    to = &p;
}

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config),
      mover_(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr)) {}

void StepWorld::saveKinematicState(btScalar timeStep) {
    // Each body on its own: the order of the bodies does not matter.
    for (int i = 0, n = m_nonStaticRigidBodies.size(); i < n; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        StillState* still = StillStateOf(body);
        // Kept still since a velocity was made from an unmoved pose: it would come out the same.
        if (still && still->velocityRevision == body->getUpdateRevisionInternal() &&
            still->velocityStep == timeStep)
            continue;
        bool unmoved = SameBits(body->getInterpolationWorldTransform(), body->getWorldTransform());
        if (!still || timeStep == 0) {
            body->saveKinematicState(timeStep);
        } else {
            // As Bullet's call, the velocity aside: the move is kept, the body's last pose is the new one.
            still->velocityPending = true;
            still->pendingStep = timeStep;
            still->movedFrom = body->getInterpolationWorldTransform();
            body->setInterpolationWorldTransform(body->getWorldTransform());
        }
        if (still) still->velocityStep = timeStep;
        if (still) still->velocityRevision = unmoved ? body->getUpdateRevisionInternal() : -1;
    }
}

void StepWorld::SettleVelocity(btRigidBody& body) {
    StillState* still = StillStateOf(&body);
    if (!still || !still->velocityPending) return;
    still->velocityPending = false;
    mover_.setInterpolationWorldTransform(still->movedFrom);
    mover_.setWorldTransform(body.getInterpolationWorldTransform());
    mover_.saveKinematicState(still->pendingStep);
    body.setLinearVelocity(mover_.getLinearVelocity());
    body.setAngularVelocity(mover_.getAngularVelocity());
    body.setInterpolationLinearVelocity(mover_.getInterpolationLinearVelocity());
    body.setInterpolationAngularVelocity(mover_.getInterpolationAngularVelocity());
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0, n = m_nonStaticRigidBodies.size(); i < n; ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCcdSquareMotionThreshold() != 0 && body->isActive() &&
            !body->isStaticOrKinematicObject()) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
    }
    releasePredictiveContacts();
    for (int i = 0, n = m_nonStaticRigidBodies.size(); i < n; ++i)
        m_nonStaticRigidBodies[i]->setHitFraction(1);
}

void StepWorld::solveConstraints(btContactSolverInfo& info) {
    // The solver reads the velocities of the kinematic bodies in contacts with a response and in
    // joints: those are made first.
    auto settle = [this](const btCollisionObject* o) {
        if (o->isKinematicObject())
            if (btRigidBody* body = btRigidBody::upcast(const_cast<btCollisionObject*>(o)))
                SettleVelocity(*body);
    };
    btDispatcher& dispatcher = *getDispatcher();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (!dispatcher.needsResponse(m->getBody0(), m->getBody1())) continue;
        settle(m->getBody0());
        settle(m->getBody1());
    }
    for (int i = 0, n = m_constraints.size(); i < n; ++i) {
        settle(&m_constraints[i]->getRigidBodyA());
        settle(&m_constraints[i]->getRigidBodyB());
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
}

StepDispatcher::StepDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&StepDispatcher::NearCallback);
}

void StepDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                               btDispatcher* dispatcher) {
    ++pass_;
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    // Pairs no longer in the broadphase are forgotten.
    std::erase_if(stillPairs_, [this](const auto& entry) { return entry.second.pass != pass_; });
}

void StepDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                  const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE || o0->getUserIndex() != kColliderObject ||
        o1->getUserIndex() != kColliderObject) {
        defaultNearCallback(pair, d, info);
        return;
    }
    // Bullet's own callback, with the test skipped for a settled pair.
    if (!d.needsCollision(o0, o1)) return;
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) pair.m_algorithm = d.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    auto& self = static_cast<StepDispatcher&>(d);
    auto key = std::make_pair(static_cast<const ColliderRecord*>(o0->getUserPointer())->objectSerial,
                              static_cast<const ColliderRecord*>(o1->getUserPointer())->objectSerial);
    StillPair& still = self.stillPairs_[key];
    still.pass = self.pass_;
    bool samePoses = still.algorithm == pair.m_algorithm && SameBits(still.pose0, o0->getWorldTransform()) &&
                     SameBits(still.pose1, o1->getWorldTransform());
    if (samePoses && still.settled && self.Unchanged(*pair.m_algorithm, still)) return;

    StillPair& before = self.scratch_;
    self.Capture(*pair.m_algorithm, before);
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);
    self.Capture(*pair.m_algorithm, still);
    still.algorithm = pair.m_algorithm;
    still.pose0 = o0->getWorldTransform();
    still.pose1 = o1->getWorldTransform();
    still.settled = SameContacts(still, before);
}

void StepDispatcher::Capture(btCollisionAlgorithm& algorithm, StillPair& into) {
    manifolds_.resize(0);
    algorithm.getAllContactManifolds(manifolds_);
    into.manifolds.clear();
    into.counts.clear();
    into.points.clear();
    for (int i = 0; i < manifolds_.size(); ++i) {
        const btPersistentManifold* m = manifolds_[i];
        into.manifolds.push_back(m);
        into.counts.push_back(m->getNumContacts());
        for (int k = 0; k < m->getNumContacts(); ++k)
            into.points.push_back(m->getContactPoint(k));
    }
}

namespace {
// Everything of a contact a test can write, its age in steps aside.
bool SamePoint(const btManifoldPoint& a, const btManifoldPoint& b) {
    return Same(a.m_localPointA, b.m_localPointA) && Same(a.m_localPointB, b.m_localPointB) &&
           Same(a.m_positionWorldOnB, b.m_positionWorldOnB) &&
           Same(a.m_positionWorldOnA, b.m_positionWorldOnA) && Same(a.m_normalWorldOnB, b.m_normalWorldOnB) &&
           Same(a.m_distance1, b.m_distance1) && Same(a.m_combinedFriction, b.m_combinedFriction) &&
           Same(a.m_combinedRollingFriction, b.m_combinedRollingFriction) &&
           Same(a.m_combinedSpinningFriction, b.m_combinedSpinningFriction) &&
           Same(a.m_combinedRestitution, b.m_combinedRestitution) && a.m_partId0 == b.m_partId0 &&
           a.m_partId1 == b.m_partId1 && a.m_index0 == b.m_index0 && a.m_index1 == b.m_index1 &&
           a.m_contactPointFlags == b.m_contactPointFlags && Same(a.m_appliedImpulse, b.m_appliedImpulse) &&
           Same(a.m_prevRHS, b.m_prevRHS) && Same(a.m_appliedImpulseLateral1, b.m_appliedImpulseLateral1) &&
           Same(a.m_appliedImpulseLateral2, b.m_appliedImpulseLateral2) &&
           Same(a.m_contactMotion1, b.m_contactMotion1) && Same(a.m_contactMotion2, b.m_contactMotion2) &&
           Same(a.m_contactCFM, b.m_contactCFM) && Same(a.m_contactERP, b.m_contactERP) &&
           Same(a.m_frictionCFM, b.m_frictionCFM) && Same(a.m_lateralFrictionDir1, b.m_lateralFrictionDir1) &&
           Same(a.m_lateralFrictionDir2, b.m_lateralFrictionDir2) &&
           a.m_userPersistentData == b.m_userPersistentData;
}
} // namespace

bool StepDispatcher::SameContacts(const StillPair& a, const StillPair& b) {
    if (a.manifolds != b.manifolds || a.counts != b.counts || a.points.size() != b.points.size())
        return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (!SamePoint(a.points[i], b.points[i])) return false;
    return true;
}

bool StepDispatcher::Unchanged(btCollisionAlgorithm& algorithm, const StillPair& still) {
    manifolds_.resize(0);
    algorithm.getAllContactManifolds(manifolds_);
    if (static_cast<size_t>(manifolds_.size()) != still.manifolds.size()) return false;
    size_t point = 0;
    for (int i = 0; i < manifolds_.size(); ++i) {
        const btPersistentManifold* m = manifolds_[i];
        size_t index = static_cast<size_t>(i);
        if (m != still.manifolds[index] || m->getNumContacts() != still.counts[index]) return false;
        for (int k = 0; k < m->getNumContacts(); ++k)
            if (!SamePoint(m->getContactPoint(k), still.points[point++])) return false;
    }
    return true;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    PairSide x = SideOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    PairSide y = SideOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (x.body && x.body == y.body) return false;
    if (x.trigger || y.trigger) return (x.trigger || x.solid) && (y.trigger || y.solid) && (x.body || y.body);
    return x.solid && y.solid && (x.dynamic || y.dynamic);
}

namespace {

// Bullet's preset pools hold 4096 contact manifolds and 4096 pair algorithms (about 4 MiB made at
// once); a level's busiest moment has a few hundred pairs, and a full pool only falls back to the
// heap, with the same results.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

} // namespace

BulletScene::BulletScene()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<StepDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())),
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

void BulletScene::UpdateStepBounds() {
    // Kinematic bodies and triggers keep the pose they had when the step updated their bounds;
    // giving the broadphase the same bounds again changes nothing it keeps between steps.
    world_->UpdateDynamicBodyBounds();
}

} // namespace br
