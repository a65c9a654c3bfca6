#pragma once
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Ray.h"

namespace br {

// An axis-aligned box in world (or mesh) space. An empty box has negative extents and grows from
// the first point it encapsulates.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    // True until something is encapsulated.
    bool empty() const { return min.x > max.x; }
    // Meaningless for an empty box.
    glm::vec3 center() const { return (min + max) * 0.5f; }
    // Zero for an empty box.
    glm::vec3 size() const { return empty() ? glm::vec3(0) : max - min; }
    // Half the size.
    glm::vec3 extents() const { return size() * 0.5f; }
    // Grows to hold the point (or the other box; an empty one changes nothing).
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        if (b.empty()) return;
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
    // The box around this box carried through `m` (all eight corners).
    Bounds Transformed(const glm::mat4& m) const;
    // Slab test: true with the entry distance (0 when the origin is inside) when the ray meets the box.
    bool IntersectRay(const Ray& ray, float& distance) const;
};

} // namespace br
