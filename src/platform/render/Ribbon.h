#pragma once
// Engine only: camera-facing strips along a polyline, shared by lines and trails.
#include <functional>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/render/Mesh.h"

namespace br {

struct RibbonStyle {
    // Width and colour at a point, by its share of the way along (0 first point, 1 last).
    std::function<float(float)> width;
    std::function<Color(float)> color;
    bool loop = false; // joins the last point back to the first
};

// Appends two triangles per segment, each point widened at right angles to the line and to the
// direction towards the eye; `u` runs along the strip in metres.
void AppendRibbon(std::vector<MeshVertex>& out, std::span<const glm::vec3> points, const RibbonStyle& style,
                  glm::vec3 eye);

} // namespace br
