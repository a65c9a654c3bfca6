/*
 * Supplies the shape names for data and the volume formula of each shape.
 */
#include "platform/physics/ColliderGeometry.h"

#include <glm/gtc/constants.hpp>

namespace br {

std::span<const char* const> EnumNames(ColliderShape*) {
    static constexpr const char* kNames[] = {"Box", "Sphere", "Capsule"};
    return kNames;
}

float ColliderGeometry::Volume() const {
    constexpr float pi = glm::pi<float>();
    switch (kind) {
    case ColliderShape::Box:
        return 8 * halfExtents.x * halfExtents.y * halfExtents.z;
    case ColliderShape::Sphere:
        return 4.0f / 3.0f * pi * radius * radius * radius;
    case ColliderShape::Capsule:
        // The two caps make one full sphere and the cylinder is 2 * halfSegment long: radius 0.5
        // with halfSegment 0.5 gives about 0.524 + 0.785 = 1.309.
        return 4.0f / 3.0f * pi * radius * radius * radius + pi * radius * radius * 2 * halfSegment;
    }
    return 0;
}

} // namespace br
