/*
 * Ties a collider component to its record in the physics world. Enabling obtains the record and
 * disabling gives it up; in between, the setters store their value and report the change through
 * it, and without a record they only store. The single-collider ray test works from the live
 * transform and needs the record only to name the body.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsRecordsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/ShapeQueriesInternal.h"

namespace br {

void Collider::Register(TypeBuilder<Collider>& t) {
    t.Property<bool>("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
    t.Property<glm::vec3>("center", &Collider::center, &Collider::SetCenter);
    t.Property<int>("layer", &Collider::layer, &Collider::SetLayer);
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetLayer(int layer) {
    // Keeps the layer a valid bit index for the 32-bit query masks: 40 is stored as 31, -3 as 0.
    layer_ = std::clamp(layer, 0, 31);
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!record_) return nullptr;
    physics_->FlushInternal();
    return record_->body ? record_->body->rigidbody : nullptr;
}

bool Collider::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                       float maxDistance) const {
    // The negated comparison also refuses a NaN distance, and the length test keeps the normalize
    // below from dividing by zero.
    if (!isActiveAndEnabled() || glm::length(direction) < 1e-12f || !(maxDistance > 0)) return false;
    ColliderGeometry g = GeometryInternal();
    glm::dquat rotation(transform().rotation());
    // The offset already carries the object's scale, so only rotation and position are applied.
    glm::dvec3 centre = glm::dvec3(transform().position()) + rotation * glm::dvec3(g.offset);
    glm::dvec3 d = glm::normalize(glm::dvec3(direction));
    ShapeHit h;
    // The conjugate of a unit quaternion is its inverse, so this takes the ray into the shape's
    // frame. Rotation keeps lengths, so h.distance holds in world space too.
    if (!RayEntersShape(g, glm::conjugate(rotation) * (glm::dvec3(origin) - centre),
                        glm::conjugate(rotation) * d, maxDistance, h))
        return false;
    hit.collider = const_cast<Collider*>(this);
    hit.object = &gameObject();
    hit.rigidbody = attachedRigidbody();
    hit.distance = static_cast<float>(h.distance);
    hit.point = glm::vec3(glm::dvec3(origin) + d * h.distance);
    hit.normal = glm::vec3(rotation * h.normal);
    return true;
}

void Collider::OnEnable() {
    physics_ = &world().GetSystem<PhysicsWorld>();
    record_ = physics_->AddColliderInternal(*this);
}

void Collider::OnDisable() {
    if (record_) physics_->RemoveColliderInternal(record_);
    // Cleared so that later setters and attachedRigidbody() do not reach a removed record.
    record_ = nullptr;
}

void Collider::ShapeChanged() {
    if (record_) physics_->ColliderChangedInternal(record_);
}

} // namespace br
