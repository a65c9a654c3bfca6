#include "platform/physics/PhysicsWorld.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <optional>

#include "platform/engine/World.h"
#include "platform/physics/BulletMathInternal.h"
#include "platform/physics/BulletSceneInternal.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/DistanceLimitInternal.h"
#include "platform/physics/PhysicsRecordsInternal.h"
#include "platform/physics/Rigidbody.h"

namespace br {

namespace {
constexpr float kFriction = 0.6f;
constexpr float kRollingFriction = 0.02f;
// Below these speeds (m/s, rad/s) for two seconds a body falls asleep. Lower values keep ragdolls
// awake for long: their joints and contacts settle with small twitches.
constexpr float kSleepLinear = 0.3f;
constexpr float kSleepAngular = 0.5f;
// A dynamic body whose transform is this far from where the body put it was moved by hand.
constexpr float kTeleportDistance = 1e-4f;
constexpr float kTeleportAngle = 1e-5f; // 1 - |dot| of the rotations
// Bullet caps the middle Euler angle of its six-axis joint below 90 degrees.
constexpr float kMaxSwingY = 85.0f;
constexpr float kMinShapeSize = 1e-4f;
constexpr int kProjectionSweeps = 4;

template <class T> void EraseRecord(std::vector<std::unique_ptr<T>>& list, const T* r) {
    std::erase_if(list, [r](const std::unique_ptr<T>& p) { return p.get() == r; });
}

btTransform OffsetOf(const ColliderGeometry& g) {
    return btTransform(btQuaternion::getIdentity(), ToBt(g.offset));
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
    switch (g.kind) {
    case ColliderShape::Box:
        return std::make_unique<btBoxShape>(ToBt(glm::max(g.halfExtents, glm::vec3(kMinShapeSize))));
    case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(std::max(g.radius, kMinShapeSize));
    case ColliderShape::Capsule: {
        float r = std::max(g.radius, kMinShapeSize);
        float h = 2 * g.halfSegment;
        if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    }
    return nullptr;
}

// The body record of a Rigidbody component while it is in the physics world.
BodyRecord* RecordOf(const Rigidbody* rb) {
    return rb ? rb->recordInternal() : nullptr;
}

// The owner of a collider: the first enabled Rigidbody on its object or up its parents. Fills
// `chain` with the parents passed on the way.
BodyRecord* FindOwner(const Collider& c, std::vector<const Transform*>& chain) {
    chain.clear();
    const Transform* t = &c.transform();
    while (true) {
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (BodyRecord* r = RecordOf(rb)) return r;
        t = t->parent();
        if (!t) return nullptr;
        chain.push_back(t);
    }
}

bool ChainIntact(const ColliderRecord& c) {
    const Transform* t = &c.collider->transform();
    for (const Transform* up : c.chain) {
        if (t->parent() != up) return false;
        t = up;
    }
    return c.body || !t->parent();
}

bool Moved(const glm::vec3& p, const glm::quat& q, const glm::vec3& oldP, const glm::quat& oldQ) {
    return p != oldP || q != oldQ;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++d;
    return d;
}

// The joint frame's rotation in its object: X along `axis`, Y along `secondary` made
// perpendicular, Z = X x Y. Degenerate input falls back to the object's own axes.
glm::quat JointBasis(glm::vec3 axis, glm::vec3 secondary) {
    if (glm::length(axis) < 1e-6f) axis = {1, 0, 0};
    glm::vec3 x = glm::normalize(axis);
    glm::vec3 y = secondary - x * glm::dot(x, secondary);
    if (glm::length(y) < 1e-6f)
        y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    glm::vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

float Radians(float degrees) {
    return degrees * glm::pi<float>() / 180.0f;
}

} // namespace

PhysicsWorld::PhysicsWorld(World& world) : EngineSystem(world), scene_(std::make_unique<BulletScene>()) {
    scene_->world().setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive the system at the end of a run; they get no more moments, so only
    // Bullet's own objects need taking apart, constraints first.
    for (auto& j : joints_)
        DropJoint(*j);
    btDiscreteDynamicsWorld& w = scene_->world();
    for (auto& b : bodies_)
        if (b->body) w.removeRigidBody(b->body.get());
    for (auto& c : colliders_)
        if (c->object) w.removeCollisionObject(c->object.get());
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    scene_->world().setGravity(ToBt(g));
    for (auto& b : bodies_) {
        if (!b->body || !b->rigidbody->useGravity()) continue;
        b->body->setGravity(ToBt(g));
        b->body->activate(true);
    }
}

// Registration ---------------------------------------------------------------------------------

ColliderRecord* PhysicsWorld::AddColliderInternal(Collider& c) {
    auto r = std::make_unique<ColliderRecord>();
    r->serial = ++nextSerial_;
    r->collider = &c;
    r->transform = &c.transform();
    colliders_.push_back(std::move(r));
    dirty_ = topologyDirty_ = true;
    return colliders_.back().get();
}

void PhysicsWorld::RemoveColliderInternal(ColliderRecord* r) {
    if (BodyRecord* b = r->body) {
        // The compound holds this collider's shape: the body leaves before the shape goes.
        if (r->childIndex >= 0) TakeOut(*b);
        std::erase(b->colliders, r);
        b->dirty = true;
    }
    if (r->object) scene_->world().removeCollisionObject(r->object.get());
    std::erase_if(overlaps_, [s = r->serial](auto& p) { return p.first == s || p.second == s; });
    overlapsKnown_ = false;
    EraseRecord(colliders_, r);
    dirty_ = true;
}

void PhysicsWorld::ColliderChangedInternal(ColliderRecord* r) {
    r->dirty = true;
    dirty_ = true;
}

BodyRecord* PhysicsWorld::AddBodyInternal(Rigidbody& b) {
    auto r = std::make_unique<BodyRecord>();
    r->serial = ++nextSerial_;
    r->rigidbody = &b;
    r->transform = &b.transform();
    bodies_.push_back(std::move(r));
    // Joints waiting for an end may find it now.
    for (auto& j : joints_)
        if (!j->own || (!j->connected && j->joint->connectedBody())) j->dirty = true;
    dirty_ = topologyDirty_ = true;
    return bodies_.back().get();
}

void PhysicsWorld::RemoveBodyInternal(BodyRecord* r) {
    TakeOut(*r);
    for (ColliderRecord* c : r->colliders) {
        c->body = nullptr;
        c->dirty = true;
    }
    for (auto& j : joints_) {
        if (j->own == r) j->own = nullptr;
        if (j->connected == r) j->connected = nullptr;
    }
    EraseRecord(bodies_, r);
    dirty_ = topologyDirty_ = true;
}

void PhysicsWorld::BodyChangedInternal(BodyRecord* r) {
    r->dirty = true;
    dirty_ = true;
}

JointRecord* PhysicsWorld::AddJointInternal(ConfigurableJoint& j) {
    auto r = std::make_unique<JointRecord>();
    r->serial = ++nextSerial_;
    r->joint = &j;
    joints_.push_back(std::move(r));
    dirty_ = true;
    return joints_.back().get();
}

void PhysicsWorld::RemoveJointInternal(JointRecord* r) {
    DropJoint(*r);
    EraseRecord(joints_, r);
    lockedOrderDirty_ = true;
}

void PhysicsWorld::JointChangedInternal(JointRecord* r) {
    r->dirty = true;
    dirty_ = true;
}

// Building ---------------------------------------------------------------------------------------

void PhysicsWorld::FlushInternal() {
    if (!dirty_) return;
    if (topologyDirty_) {
        topologyDirty_ = false;
        ResolveOwners();
    }
    // Bodies whose colliders change leave the world before the old shapes go.
    for (auto& c : colliders_)
        if (c->dirty && c->body) c->body->dirty = true;
    for (auto& b : bodies_)
        if (b->dirty) TakeOut(*b);
    for (auto& c : colliders_)
        if (c->dirty) BuildCollider(*c);
    for (auto& b : bodies_)
        if (b->dirty) BuildBody(*b);
    for (auto& j : joints_)
        if (j->dirty) BuildJoint(*j);
    dirty_ = false;
}

void PhysicsWorld::ResolveOwners() {
    std::vector<const Transform*> chain;
    for (auto& c : colliders_) {
        BodyRecord* owner = FindOwner(*c->collider, chain);
        c->chain = chain;
        c->checkedVersion = 0;
        if (owner == c->body) continue;
        if (c->body) {
            std::erase(c->body->colliders, c.get());
            c->body->dirty = true;
        }
        c->body = owner;
        if (owner) {
            owner->colliders.push_back(c.get());
            owner->dirty = true;
        }
        c->dirty = true;
    }
}

void PhysicsWorld::CheckHierarchy() {
    for (auto& c : colliders_) {
        uint32_t version = c->transform->keptVersion();
        if (version != 0 && version == c->checkedVersion) continue; // no parent changed since
        if (!ChainIntact(*c)) {
            dirty_ = topologyDirty_ = true;
            return;
        }
        c->checkedVersion = version;
    }
}

void PhysicsWorld::TakeOut(BodyRecord& b) {
    b.dirty = true;
    dirty_ = true;
    if (!b.body) return;
    for (auto& j : joints_)
        if (j->Touches(&b)) {
            DropJoint(*j);
            j->dirty = true;
        }
    if (!b.kinematic)
        b.rigidbody->StoreVelocitiesInternal(ToGlm(b.body->getLinearVelocity()),
                                             ToGlm(b.body->getAngularVelocity()));
    scene_->world().removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    for (ColliderRecord* c : b.solids)
        c->childIndex = -1;
    b.solids.clear();
    b.childSolids.clear();
}

void PhysicsWorld::BuildCollider(ColliderRecord& c) {
    if (c.object) {
        scene_->world().removeCollisionObject(c.object.get());
        c.object.reset();
    }
    const Collider& col = *c.collider;
    c.dirty = false;
    c.geometry = col.GeometryInternal();
    c.shape = MakeShape(c.geometry);
    c.trigger = col.isTrigger();
    c.layerBit = 1u << col.layer();
    c.childIndex = -1;
    if (c.body && !c.trigger) return; // a child of its body's compound

    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shape.get());
    o->setUserIndex(kColliderObject);
    o->setUserPointer(&c);
    o->setFriction(kFriction);
    o->setRollingFriction(kRollingFriction);
    if (c.trigger) {
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Triggers stay awake so they notice sleeping bodies.
        o->setActivationState(DISABLE_DEACTIVATION);
    } else {
        o->setActivationState(ISLAND_SLEEPING);
    }
    c.placedPosition = col.transform().position();
    c.placedRotation = col.transform().rotation();
    o->setWorldTransform(ToBt(c.placedRotation, c.placedPosition) * OffsetOf(c.geometry));
    c.object = std::move(o);
    c.objectSerial = ++nextObjectSerial_;
    c.still = StillState{}; // revisions count per Bullet object: start again with the new one
    scene_->world().addCollisionObject(c.object.get());
}

void PhysicsWorld::BuildBody(BodyRecord& b) {
    b.dirty = false;
    Rigidbody& rb = *b.rigidbody;
    glm::vec3 position = rb.transform().position();
    glm::quat rotation = rb.transform().rotation();
    btTransform objectPose = ToBt(rotation, position);
    btTransform toObject = objectPose.inverse();

    std::sort(b.colliders.begin(), b.colliders.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->serial < y->serial; });
    b.solids.clear();
    for (ColliderRecord* c : b.colliders)
        if (!c->trigger && c->shape) b.solids.push_back(c);

    // Mass is shared by volume; the principal frame puts the body at its centre of mass.
    float mass = rb.mass();
    std::vector<btTransform> local;
    std::vector<btScalar> masses;
    float volume = 0;
    for (ColliderRecord* c : b.solids)
        volume += c->geometry.Volume();
    for (ColliderRecord* c : b.solids) {
        btTransform pose = ToBt(c->collider->transform().rotation(), c->collider->transform().position());
        local.push_back(toObject * pose * OffsetOf(c->geometry));
        float share = volume > 0 ? c->geometry.Volume() / volume : 1.0f / static_cast<float>(b.solids.size());
        masses.push_back(mass * share);
    }
    btTransform principal = btTransform::getIdentity();
    // Without colliders: the inertia of a solid ball of radius 0.5 m.
    btVector3 inertia = btVector3(1, 1, 1) * (0.1f * mass);
    b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
    if (!b.solids.empty()) {
        btCompoundShape placed(false, static_cast<int>(b.solids.size()));
        for (size_t i = 0; i < b.solids.size(); ++i)
            placed.addChildShape(local[i], b.solids[i]->shape.get());
        placed.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        btTransform fromPrincipal = principal.inverse();
        for (size_t i = 0; i < b.solids.size(); ++i) {
            b.compound->addChildShape(fromPrincipal * local[i], b.solids[i]->shape.get());
            b.solids[i]->childIndex = static_cast<int>(i);
        }
    }
    b.principal = principal;
    b.fromPrincipal = principal.inverse();
    b.childSolids.clear();
    for (ColliderRecord* c : b.solids)
        if (c->transform != b.transform) b.childSolids.push_back(c);

    bool kinematic = rb.isKinematic();
    bool switched = b.built && b.kinematic != kinematic;
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, b.compound.get(),
                                                  kinematic ? btVector3(0, 0, 0) : inertia);
    info.m_startWorldTransform = objectPose * principal;
    info.m_friction = kFriction;
    info.m_rollingFriction = kRollingFriction;
    info.m_linearDamping = rb.drag();
    info.m_angularDamping = rb.angularDrag();
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.body = std::make_unique<btRigidBody>(info);
    b.still = StillState{}; // revisions count per Bullet object: start again with the new one
    btRigidBody& body = *b.body;
    body.setUserIndex(kBodyObject);
    body.setUserPointer(&b);
    // Kinematic bodies have no mass but are not static: Bullet then tracks their motion.
    if (kinematic)
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!rb.useGravity()) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (!kinematic && !switched) {
        body.setLinearVelocity(ToBt(rb.storedVelocityInternal()));
        body.setAngularVelocity(ToBt(rb.storedAngularVelocityInternal()));
    }
    rb.StoreVelocitiesInternal(glm::vec3(0), glm::vec3(0));
    b.built = true;
    b.kinematic = kinematic;
    b.placedPosition = position;
    b.placedRotation = rotation;
    scene_->world().addRigidBody(&body);
    if (kinematic) body.setActivationState(DISABLE_DEACTIVATION);
    if (!rb.useGravity()) body.setGravity(btVector3(0, 0, 0));
    MarkJointsOf(b);
}

void PhysicsWorld::MarkJointsOf(const BodyRecord& b) {
    for (auto& j : joints_)
        if (j->Touches(&b)) {
            j->dirty = true;
            dirty_ = true;
        }
}

void PhysicsWorld::DropJoint(JointRecord& j) {
    btDiscreteDynamicsWorld& w = scene_->world();
    if (j.sixAxis) w.removeConstraint(j.sixAxis.get());
    if (j.distance) w.removeConstraint(j.distance.get());
    if (j.locked || j.distance) lockedOrderDirty_ = true;
    j.sixAxis.reset();
    j.distance.reset();
    j.locked.reset();
}

void PhysicsWorld::BuildJoint(JointRecord& j) {
    DropJoint(j);
    j.dirty = false;
    ConfigurableJoint& cj = *j.joint;
    Rigidbody* ownRb = cj.gameObject().GetComponent<Rigidbody>();
    Rigidbody* conRb = cj.connectedBody();
    j.own = RecordOf(ownRb);
    j.connected = RecordOf(conRb);
    BodyRecord* own = j.own;
    BodyRecord* con = j.connected;
    if (!own || !own->body || own == con) return;
    if (conRb && (!con || !con->body)) return;              // the other end is out of the world
    if (own->kinematic && (!con || con->kinematic)) return; // nothing for it to move

    const Transform& ta = ownRb->transform();
    glm::quat rotA = ta.rotation();
    glm::quat rotB = con ? conRb->transform().rotation() : glm::quat(1, 0, 0, 0);
    if (!cj.restCapturedInternal()) {
        glm::vec3 anchorWorld = ta.TransformPoint(cj.anchor());
        glm::vec3 connected = cj.connectedAnchor();
        if (cj.autoConfigureConnectedAnchor())
            connected = con ? conRb->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
        cj.CaptureRestInternal(glm::inverse(rotB) * rotA, connected);
    }
    glm::quat basis = JointBasis(cj.axis(), cj.secondaryAxis());
    btTransform frameOwn = own->fromPrincipal * ToBt(basis, cj.anchor() * ta.lossyScale());
    glm::vec3 conAnchor = con ? cj.connectedAnchor() * conRb->transform().lossyScale() : cj.connectedAnchor();
    btTransform frameCon = ToBt(cj.restRotationInternal() * basis, conAnchor);
    if (con) frameCon = con->fromPrincipal * frameCon;
    btRigidBody& bodyCon = con ? *con->body : scene_->anchor();

    // The connected side is Bullet's body A, so angles read as this body relative to it.
    auto six =
        std::make_unique<btGeneric6DofSpring2Constraint>(bodyCon, *own->body, frameCon, frameOwn, RO_XYZ);
    int limitedAxes = 0, lockedAxes = 0;
    for (int i = 0; i < 3; ++i) {
        JointMotion m = i == 0 ? cj.xMotion() : i == 1 ? cj.yMotion() : cj.zMotion();
        if (m == JointMotion::Locked)
            six->setLimit(i, 0, 0);
        else
            six->setLimit(i, 1, -1); // free here; Limited goes to the distance limit below
        if (m == JointMotion::Limited) limitedAxes |= 1 << i;
        if (m == JointMotion::Locked) lockedAxes |= 1 << i;
    }
    const float limits[3][2] = {
        {cj.lowAngularXLimit(), cj.highAngularXLimit()},
        {-std::min(cj.angularYLimit(), kMaxSwingY), std::min(cj.angularYLimit(), kMaxSwingY)},
        {-cj.angularZLimit(), cj.angularZLimit()}};
    for (int i = 0; i < 3; ++i) {
        JointMotion m = i == 0 ? cj.angularXMotion() : i == 1 ? cj.angularYMotion() : cj.angularZMotion();
        if (m == JointMotion::Locked)
            six->setLimit(3 + i, 0, 0);
        else if (m == JointMotion::Free)
            six->setLimit(3 + i, 1, -1);
        // Bullet measures the angles the other way round: the range is mirrored.
        else
            six->setLimit(3 + i, -Radians(std::max(limits[i][0], limits[i][1])),
                          -Radians(std::min(limits[i][0], limits[i][1])));
    }
    btDiscreteDynamicsWorld& w = scene_->world();
    bool noCollision = !cj.enableCollision();
    w.addConstraint(six.get(), noCollision);
    j.sixAxis = std::move(six);
    if (lockedAxes) {
        j.locked.emplace(frameCon.getOrigin(), frameOwn, lockedAxes, 0);
        lockedOrderDirty_ = true;
    }
    if (limitedAxes) {
        j.distance =
            std::make_unique<DistanceLimitConstraint>(bodyCon, *own->body, frameCon.getOrigin(), frameOwn,
                                                      limitedAxes, std::max(cj.linearLimit(), 0.0f));
        w.addConstraint(j.distance.get(), noCollision);
        lockedOrderDirty_ = true;
    }
}

// Stepping ---------------------------------------------------------------------------------------

void PhysicsWorld::PullTransforms() {
    // What has to be read is found first, and its positions are made together (see
    // Transform::KeepPositions); a pose as last read needs nothing (it was taken or found close
    // enough then), but a body's colliders on child objects are looked at every step.
    auto asRead = [](const auto& r) {
        return r.pulledVersion != 0 && r.transform->keptVersion() == r.pulledVersion;
    };
    std::vector<const Transform*>& reads = reads_;
    reads.clear();
    pullColliders_.clear();
    pullBodies_.clear();
    for (auto& c : colliders_)
        if (c->object && !asRead(*c)) {
            pullColliders_.push_back(c.get());
            reads.push_back(c->transform);
        }
    for (auto& b : bodies_) {
        if (!b->body) continue;
        bool unmoved = asRead(*b);
        if (unmoved && b->childSolids.empty()) continue;
        pullBodies_.push_back({b.get(), unmoved});
        reads.push_back(b->transform);
        for (ColliderRecord* c : b->childSolids)
            reads.push_back(c->transform);
    }
    Transform::KeepPositions(reads);

    for (ColliderRecord* c : pullColliders_) {
        const Transform& t = *c->transform;
        glm::vec3 p = t.position();
        glm::quat q = t.rotation();
        c->pulledVersion = t.keptVersion();
        if (!Moved(p, q, c->placedPosition, c->placedRotation)) continue;
        c->placedPosition = p;
        c->placedRotation = q;
        c->object->setWorldTransform(Compose(ToBt(q, p), OffsetOf(c->geometry)));
        scene_->world().updateSingleAabb(c->object.get());
    }
    for (auto [b, unmoved] : pullBodies_) {
        const Transform& t = *b->transform;
        glm::vec3 p = t.position();
        glm::quat q = t.rotation();
        b->pulledVersion = t.keptVersion();
        if (unmoved) {
        } else if (b->kinematic) {
            // Bullet derives the kinematic body's velocity from this move over the step.
            if (Moved(p, q, b->placedPosition, b->placedRotation)) {
                b->body->setWorldTransform(Compose(ToBt(q, p), b->principal));
                b->placedPosition = p;
                b->placedRotation = q;
            }
        } else if (glm::length(p - b->placedPosition) > kTeleportDistance ||
                   1 - std::abs(glm::dot(q, b->placedRotation)) > kTeleportAngle) {
            btTransform pose = Compose(ToBt(q, p), b->principal);
            b->body->setWorldTransform(pose);
            b->body->setInterpolationWorldTransform(pose);
            b->body->activate(true);
            b->placedPosition = p;
            b->placedRotation = q;
        }
        // Colliders on child objects keep their place in the compound as the children move.
        std::optional<btTransform> toBody; // from the world into the body's frame, made once
        for (ColliderRecord* c : b->childSolids) {
            const Transform& ct = *c->transform;
            if (!toBody) toBody = b->fromPrincipal * ToBt(q, p).inverse();
            btTransform local =
                Compose(Compose(*toBody, ToBt(ct.rotation(), ct.position())), OffsetOf(c->geometry));
            const btTransform& was = b->compound->getChildTransform(c->childIndex);
            if ((local.getOrigin() - was.getOrigin()).length() > kTeleportDistance ||
                1 - std::abs(local.getRotation().dot(was.getRotation())) > kTeleportAngle) {
                b->compound->updateChildTransform(c->childIndex, local);
                ++b->still.shapeEpoch;
            }
        }
    }
}

void PhysicsWorld::ProjectLimits() {
    // Locked anchors: the solver leaves them a few centimetres apart in hard falls (more with
    // fewer iterations); each joint's own body is moved back onto its partner, parents first,
    // so a chain closes up in one sweep. Joints at rest are left alone.
    if (lockedOrderDirty_) {
        lockedOrderDirty_ = false;
        std::vector<std::pair<int, JointRecord*>> order;
        for (auto& j : joints_)
            if (j->locked) order.emplace_back(Depth(j->joint->transform()), j.get());
        std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
        lockedOrder_.clear();
        for (auto& [depth, j] : order)
            lockedOrder_.push_back(j);
        limited_.clear();
        for (auto& j : joints_)
            if (j->distance) limited_.push_back(static_cast<DistanceLimitConstraint*>(j->distance.get()));
    }
    for (JointRecord* j : lockedOrder_) {
        btTypedConstraint& c = *j->sixAxis;
        if (c.getRigidBodyA().isActive() || c.getRigidBodyB().isActive())
            j->locked->Project(c.getRigidBodyA(), c.getRigidBodyB());
    }
    // Limited distances: chains made from their anchor outwards settle in one sweep; a few more
    // for other orders.
    for (int sweep = 0; sweep < kProjectionSweeps; ++sweep)
        for (DistanceLimitConstraint* d : limited_)
            d->Project();
}

void PhysicsWorld::PushTransforms() {
    // Parents first, so that a child body's pose is written relative to its parent's new one.
    // Bodies of the same depth keep their order (by their place in the list).
    std::vector<MovedBody>& moved = moved_;
    moved.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyRecord* b = bodies_[i].get();
        if (b->body && !b->kinematic && b->body->isActive())
            moved.push_back({Depth(b->rigidbody->transform()), i, b});
    }
    std::sort(moved.begin(), moved.end(), [](const MovedBody& x, const MovedBody& y) {
        return x.depth != y.depth ? x.depth < y.depth : x.order < y.order;
    });
    for (auto& [depth, order, b] : moved) {
        btTransform pose = Compose(b->body->getWorldTransform(), b->fromPrincipal);
        glm::vec3 p = ToGlm(pose.getOrigin());
        glm::quat q = glm::normalize(ToGlm(pose.getRotation()));
        Transform& t = b->rigidbody->transform();
        t.SetPosition(p);
        t.SetRotation(q);
        b->placedPosition = p;
        b->placedRotation = q;
    }
}

void PhysicsWorld::FixedStep(float dt) {
    FlushInternal();
    CheckHierarchy();
    FlushInternal();
    PullTransforms();
    scene_->Step(dt);
    ProjectLimits();
    scene_->UpdateStepBounds();
    PushTransforms();
    GatherTriggers();
}

void PhysicsWorld::SyncTransforms() {
    FlushInternal();
    CheckHierarchy();
    FlushInternal();
    PullTransforms();
    scene_->UpdateBounds();
}

void PhysicsWorld::SettleVelocityInternal(BodyRecord& r) {
    if (r.body) scene_->SettleVelocity(*r.body);
}

PhysicsWorld::Stats PhysicsWorld::StatsInternal() const {
    Stats s;
    for (auto& b : bodies_)
        if (b->body) {
            ++s.bodies;
            if (!b->kinematic && b->body->isActive()) ++s.awakeBodies;
        }
    for (auto& c : colliders_)
        if (c->shape) ++s.colliders;
    for (auto& j : joints_)
        if (j->sixAxis) ++s.joints;
    return s;
}

} // namespace br
