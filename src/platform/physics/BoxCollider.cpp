/*
 * Turns a box's size, centre and world scale into collider geometry, and calls ShapeChanged after
 * each size change.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "platform/engine/TypeRegistry.h"

namespace br {

void BoxCollider::Register(TypeBuilder<BoxCollider>& t) {
    t.Property<glm::vec3>("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ShapeChanged();
}

ColliderGeometry BoxCollider::GeometryInternal() const {
    glm::vec3 scale = glm::abs(transform().lossyScale());
    ColliderGeometry g;
    g.kind = ColliderShape::Box;
    // The offset keeps the scale's sign, so a mirrored object mirrors its centre; the extents drop
    // it.
    g.offset = center() * transform().lossyScale();
    g.halfExtents = glm::abs(size_) * scale * 0.5f;
    return g;
}

} // namespace br
