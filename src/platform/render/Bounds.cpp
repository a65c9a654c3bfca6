/*
 * Carries boxes through matrices and finds where rays enter them.
 */
#include "platform/render/Bounds.h"

#include <algorithm>
#include <limits>

namespace br {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    Bounds out;
    if (empty()) return out;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the corner: i = 5 (binary 101) takes max.x, min.y, max.z.
        glm::vec3 c{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
        out.Encapsulate(glm::vec3(m * glm::vec4(c, 1)));
    }
    return out;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    if (empty()) return false;
    // Starting at 0 ignores what lies behind the origin and gives distance 0 from inside.
    float tNear = 0, tFar = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        if (d == 0) {
            if (o < min[axis] || o > max[axis]) return false;
            continue;
        }
        float t0 = (min[axis] - o) / d, t1 = (max[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    distance = tNear;
    return true;
}

} // namespace br
