/*
 * Turns a polyline into triangles that face the eye. A first pass widens each point into two edge
 * vertices, and a second joins neighbouring pairs into quads, so adjoining segments share their
 * corners. The result is appended to what the vector already holds.
 */
#include "platform/render/Ribbon.h"
#include "platform/render/ColorSpace.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace br {

void AppendRibbon(std::vector<MeshVertex>& out, std::span<const glm::vec3> points, const RibbonStyle& style,
                  glm::vec3 eye) {
    size_t n = points.size();
    if (n < 2) return;
    // A loop visits its first point again at the end: 4 points give 5 pairs and 4 segments, with t
    // at 0, 0.25, 0.5, 0.75 and 1.
    size_t count = style.loop ? n + 1 : n;
    auto at = [&](size_t i) { return points[i % n]; };
    std::vector<MeshVertex> edge(count * 2);
    float along = 0;
    for (size_t i = 0; i < count; ++i) {
        glm::vec3 p = at(i);
        glm::vec3 prev = i > 0 ? at(i - 1) : (style.loop ? at(n - 1) : p);
        glm::vec3 next = i + 1 < count ? at(i + 1) : (style.loop ? at(1) : p);
        glm::vec3 tangent = next - prev;
        if (glm::dot(tangent, tangent) < 1e-12f) tangent = glm::vec3(0, 0, 1);
        glm::vec3 side = glm::cross(tangent, eye - p);
        // The length is zero when the eye lies on the line of the tangent; a fixed side then
        // avoids dividing by zero.
        float len = glm::length(side);
        side = len > 1e-9f ? side / len : glm::vec3(1, 0, 0);
        if (i > 0) along += glm::length(p - at(i - 1));
        float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        float half = style.width(t) * 0.5f;
        Color c = style.color(t);
        for (int s = 0; s < 2; ++s) {
            MeshVertex& v = edge[i * 2 + static_cast<size_t>(s)];
            v.position = p + side * (s ? half : -half);
            v.uv = {along, static_cast<float>(s)};
            StoreColor(v.color, c);
        }
    }
    for (size_t i = 0; i + 1 < count; ++i) {
        const MeshVertex &a = edge[i * 2], &b = edge[i * 2 + 1], &c = edge[i * 2 + 2], &d = edge[i * 2 + 3];
        out.insert(out.end(), {a, b, d, a, d, c});
    }
}

} // namespace br
