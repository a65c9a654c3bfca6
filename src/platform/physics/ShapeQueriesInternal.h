#pragma once
// Engine only: exact ray and sphere tests against one collider shape, in double precision.
// Bullet's own ray test converges iteratively and is off by a few tenths of a millimetre on
// round shapes; queries report exact points, so they use these instead.
#include <glm/vec3.hpp>

#include "platform/physics/ColliderGeometry.h"

namespace br {

// The point where a ray enters a shape, in the shape's own frame (origin at its centre).
struct ShapeHit {
    double distance = 0;
    glm::dvec3 normal{0};
};

// A ray (unit `direction`) in the shape's frame against the shape. False when it misses within
// maxDistance, and when it starts inside the shape.
bool RayEntersShape(const ColliderGeometry& g, const glm::dvec3& origin, const glm::dvec3& direction,
                    double maxDistance, ShapeHit& hit);

// Whether a sphere (centre in the shape's frame) touches or overlaps the shape.
bool SphereTouchesShape(const ColliderGeometry& g, const glm::dvec3& centre, double radius);

} // namespace br
