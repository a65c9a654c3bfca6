/*
 * Turns a sphere's radius and centre into collider geometry scaled by its object's transform.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/engine/TypeRegistry.h"

namespace br {

void SphereCollider::Register(TypeBuilder<SphereCollider>& t) {
    t.Property<float>("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ColliderGeometry SphereCollider::GeometryInternal() const {
    glm::vec3 scale = glm::abs(transform().lossyScale());
    ColliderGeometry g;
    g.kind = ColliderShape::Sphere;
    // The signed scale moves the offset to the other side on a mirrored object.
    g.offset = center() * transform().lossyScale();
    // Radius 0.5 under scale (1, -3, 2) becomes 1.5.
    g.radius = std::abs(radius_) * std::max({scale.x, scale.y, scale.z});
    return g;
}

} // namespace br
