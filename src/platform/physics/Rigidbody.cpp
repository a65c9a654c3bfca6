/*
 * Keeps a body's settings in the component and passes its motion through to the Bullet body while
 * it is in the world. Setting changes only mark the record, and the world applies them later;
 * velocity and force calls go through Live, which applies pending changes first so they act on an
 * up-to-date body. Without a Bullet body, velocities are read from and written to the component's
 * own fields, and forces do nothing.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/BulletMathInternal.h"
#include "platform/physics/PhysicsRecordsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace br {

namespace {
// The least mass a body can be given, so zero or negative input still leaves a positive mass.
constexpr float kMinMass = 1e-4f;

// The Bullet body of a record with pending changes applied and its velocity made; null while out
// of the world.
btRigidBody* Live(PhysicsWorld* physics, BodyRecord* record) {
    if (!record) return nullptr;
    // Flushing comes first because it may build or replace the Bullet body, so the pointer is read
    // only after both calls.
    physics->FlushInternal();
    physics->SettleVelocityInternal(*record);
    return record->body.get();
}
} // namespace

void Rigidbody::Register(TypeBuilder<Rigidbody>& t) {
    t.Property<float>("mass", &Rigidbody::mass, &Rigidbody::SetMass);
    t.Property<float>("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
    t.Property<float>("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
    t.Property<bool>("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    t.Property<bool>("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
    t.Method("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::SetMass(float kg) {
    mass_ = std::max(kg, kMinMass);
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::clamp(drag, 0.0f, 1.0f);
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::clamp(drag, 0.0f, 1.0f);
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not mark the body as changed, since a real switch makes it
    // start from rest.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::Changed() {
    // Out of the world there is no record to mark; the fields alone hold the new value.
    if (record_) physics_->BodyChangedInternal(record_);
}

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = Live(physics_, record_)) return ToGlm(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    btRigidBody* b = Live(physics_, record_);
    if (!b) {
        velocity_ = v;
        return;
    }
    // A kinematic body's velocity comes from its transform's movement, so a value set here is
    // ignored.
    if (isKinematic_) return;
    b->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a Bullet body by itself; a sleeping one would stay put.
    b->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Live(physics_, record_)) return ToGlm(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    btRigidBody* b = Live(physics_, record_);
    if (!b) {
        angularVelocity_ = w;
        return;
    }
    if (isKinematic_) return;
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = Live(physics_, record_)) return ToGlm(b->getCenterOfMassPosition());
    return transform().position();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* b = Live(physics_, record_);
    if (!b || isKinematic_) return;
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on a 2 kg body becomes 6
        // N.
        b->applyCentralForce(ToBt(force * mass_));
        break;
    case ForceMode::Impulse:
        // Changes the velocity at once by impulse over mass, whereas the forces above add up until
        // the step.
        b->applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        b->setLinearVelocity(b->getLinearVelocity() + ToBt(force));
        break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    btRigidBody* b = Live(physics_, record_);
    if (!b || isKinematic_) return;
    glm::vec3 com = ToGlm(b->getCenterOfMassPosition());
    float falloff = 1;
    if (radius > 0) {
        float distance = glm::length(com - centre);
        // Leaves before AddForce, so a body out of reach is not woken.
        if (distance >= radius) return;
        // With force 100, radius 4 and a distance of 1 the falloff is 0.75, a push of 75.
        falloff = 1 - distance / radius;
    }
    // Only the direction uses the lowered centre: a body 1 m to the side with a modifier of 1 is
    // pushed up at 45 degrees, at the strength for 1 m.
    glm::vec3 away = com - (centre - glm::vec3(0, upwardsModifier, 0));
    float length = glm::length(away);
    // A body right at the lowered centre has no direction to normalise, so it goes straight up.
    glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0, 1, 0);
    AddForce(direction * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Live(physics_, record_);
    // A body out of the world counts as not sleeping.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Live(physics_, record_)) b->activate(true);
}

void Rigidbody::OnEnable() {
    physics_ = &world().GetSystem<PhysicsWorld>();
    record_ = physics_->AddBodyInternal(*this);
}

void Rigidbody::OnDisable() {
    if (record_) physics_->RemoveBodyInternal(record_);
    // The record is gone after the removal; clearing the pointer sends later calls to the stored
    // fields.
    record_ = nullptr;
    // A re-activated body starts from rest.
    velocity_ = angularVelocity_ = glm::vec3(0);
}

} // namespace br
