#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsRecordsInternal.h"
#include "platform/physics/PhysicsWorld.h"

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
    layer_ = std::clamp(layer, 0, 31);
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!record_) return nullptr;
    physics_->FlushInternal();
    return record_->body ? record_->body->rigidbody : nullptr;
}

void Collider::OnEnable() {
    physics_ = &world().GetSystem<PhysicsWorld>();
    record_ = physics_->AddColliderInternal(*this);
}

void Collider::OnDisable() {
    if (record_) physics_->RemoveColliderInternal(record_);
    record_ = nullptr;
}

void Collider::ShapeChanged() {
    if (record_) physics_->ColliderChangedInternal(record_);
}

} // namespace br
