/*
 * Turns a capsule's radius, height, axis and world scale into collider geometry; each setter
 * stores its value, then calls ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/engine/TypeRegistry.h"

namespace br {

void CapsuleCollider::Register(TypeBuilder<CapsuleCollider>& t) {
    t.Property<float>("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
    t.Property<float>("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
    t.Property<int>("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // Kept within 0 to 2 because GeometryInternal indexes the scale's components with it: 5
    // becomes 2, -1 becomes 0.
    direction_ = std::clamp(direction, 0, 2);
    ShapeChanged();
}

ColliderGeometry CapsuleCollider::GeometryInternal() const {
    glm::vec3 scale = glm::abs(transform().lossyScale());
    ColliderGeometry g;
    g.kind = ColliderShape::Capsule;
    g.offset = center() * transform().lossyScale();
    g.axis = direction_;
    // The radius takes the larger scale across the capsule, the length the scale along it.
    float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
    g.radius = std::abs(radius_) * across;
    // The height includes both round ends: at scale 1, height 2 and radius 0.5 leave 1 - 0.5 =
    // 0.5. A height below twice the radius gives 0, which is a sphere.
    g.halfSegment = std::max(0.0f, std::abs(height_) * scale[direction_] * 0.5f - g.radius);
    return g;
}

} // namespace br
