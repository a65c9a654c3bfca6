/*
 * Turns the point list into a camera-facing strip each time a frame is collected. Points are first
 * brought to world space, then widened into a ribbon, and the vertices are appended to the frame's
 * shared transient buffer if the line is in view. Widths are applied after the transform, so
 * scaling the object moves the points apart but does not thicken the line.
 */
#include "platform/render/LineRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Ribbon.h"

namespace br {

void LineRenderer::Register(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
    t.Property<int>("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount);
}

LineRenderer::LineRenderer() {
    castShadows = false;
    SetMaterialName("Line");
}

// A negative count empties the list; points below the new count keep their values.
void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<size_t>(std::max(0, count)), glm::vec3(0));
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : glm::vec3(0);
}

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return positions;
    std::vector<glm::vec3> out;
    out.reserve(positions.size());
    for (const glm::vec3& p : positions)
        out.push_back(transform().TransformPoint(p));
    return out;
}

// Each point is padded by half the larger width on every axis, as the strip may turn any way
// towards the camera: widths 0.1 and 0.3 give 0.15.
Bounds LineRenderer::bounds() {
    Bounds b;
    float pad = std::max(startWidth, endWidth) * 0.5f;
    for (const glm::vec3& p : WorldPoints()) {
        b.Encapsulate(p - glm::vec3(pad));
        b.Encapsulate(p + glm::vec3(pad));
    }
    return b;
}

void LineRenderer::CollectInternal(FrameBuilder& builder) {
    std::vector<glm::vec3> pts = WorldPoints();
    RibbonStyle style;
    // Here t runs from 0 at the start to 1 at the end, so widths 0.1 and 0.3 give 0.2 halfway.
    style.width = [this](float t) { return startWidth + (endWidth - startWidth) * t; };
    style.color = [this](float t) { return Color::Lerp(startColor, endColor, t); };
    style.loop = loop;
    strip_.clear();
    AppendRibbon(strip_, pts, style, builder.view().position);
    Bounds b = bounds();
    // The strip is built before this test, so lastStrip() is current even for a line out of view.
    if (strip_.empty() || !builder.InView(b)) return;
    // The mark must be taken before the insert, as it records where this line's vertices begin.
    uint32_t mark = builder.TransientMark();
    builder.transient().insert(builder.transient().end(), strip_.begin(), strip_.end());
    builder.CloseTransient(mark, *sharedMaterial(), nullptr, b.center());
}

} // namespace br
