/*
 * Records where a moving object has been and draws those points as a ribbon turned by the view
 * position. SimulateInternal ages, drops and lays points; CollectInternal turns what is left into
 * transient geometry for the frame. Both work on points_, whose oldest-first order decides which
 * end gets the tail's width and colour.
 */
#include "platform/render/TrailRenderer.h"

#include <glm/geometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Ribbon.h"

namespace br {

void TrailRenderer::Register(TypeBuilder<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::time);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Method("Clear", &TrailRenderer::Clear);
}

TrailRenderer::TrailRenderer() {
    castShadows = false;
    SetMaterialName("Trail");
}

// Starting empty keeps the strip from joining the place where the object was disabled to where it
// is now.
void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    points_.clear();
}

glm::vec3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[static_cast<size_t>(index)].position
                                                 : glm::vec3(0);
}

void TrailRenderer::SimulateInternal(float dt) {
    // Ageing goes on while emitting is off, so an old strip still runs out.
    for (Point& p : points_)
        p.age += dt;
    std::erase_if(points_, [this](const Point& p) { return p.age > time; });
    if (!emitting) return;
    glm::vec3 here = transform().position();
    // An empty list takes a point even when the object is still; the test also keeps back() from
    // being called on no points.
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, 0});
}

Bounds TrailRenderer::bounds() {
    Bounds b;
    // Half the wider end, since the ribbon extends to both sides of its points.
    float pad = std::max(startWidth, endWidth) * 0.5f;
    for (const Point& p : points_) {
        b.Encapsulate(p.position - glm::vec3(pad));
        b.Encapsulate(p.position + glm::vec3(pad));
    }
    return b;
}

void TrailRenderer::CollectInternal(FrameBuilder& builder) {
    if (points_.size() < 2) return;
    Bounds b = bounds();
    if (!builder.InView(b)) return;
    std::vector<glm::vec3> pts;
    pts.reserve(points_.size() + 1);
    for (const Point& p : points_)
        pts.push_back(p.position);
    // The head follows the object between the points it leaves.
    if (emitting) pts.back() = transform().position();
    RibbonStyle style;
    // Along the strip t runs from the tail (0) to the object (1).
    style.width = [this](float t) { return endWidth + (startWidth - endWidth) * t; };
    style.color = [this](float t) { return Color::Lerp(endColor, startColor, t); };
    // Taken before the ribbon is appended, so that CloseTransient can tell where this trail's
    // geometry begins.
    uint32_t mark = builder.TransientMark();
    AppendRibbon(builder.transient(), pts, style, builder.view().position);
    builder.CloseTransient(mark, *sharedMaterial(), nullptr, b.center());
}

} // namespace br
