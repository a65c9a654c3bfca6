/*
 * Collects one view's draws into a FrameData and leaves out what cannot be seen. The constructor
 * derives clip planes for the camera and the sun from the frame, so both must be filled in first.
 * AddMesh tests bounds against these planes and records a draw with its bones, CPU-made triangles
 * are closed into batches, and Finish sorts the lists once all is added.
 */
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

namespace br {

FrameBuilder::FrameBuilder(FrameData& frame) : frame_(frame) {
    Planes(frame.view.viewProjection, viewPlanes_);
    Planes(frame.lighting.lightViewProjection, shadowPlanes_);
    // The shadow box's width from its projection's first row; eight texels of a 1024 map (four of
    // the software path's 512 one, still more than its one-texel soft edge reaches).
    const glm::mat4& l = frame.lighting.lightViewProjection;
    // An orthographic projection fits its width into the 2 units of clip space. A row of length
    // 1/32 means a box 64 m wide and a margin of 0.5 m.
    float width = 2.0f / std::max(1e-6f, glm::length(glm::vec3(l[0][0], l[1][0], l[2][0])));
    shadowMargin_ = width / 128.0f;
}

// glm indexes column first, so each row is gathered across four columns. The inequality -w <= x <=
// w gives r3 + r0 and r3 - r0, and likewise for y and z. The planes are not normalised: only the
// sign of a distance may be used.
void FrameBuilder::Planes(const glm::mat4& m, glm::vec4 (&out)[6]) {
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    out[0] = r3 + r0;
    out[1] = r3 - r0;
    out[2] = r3 + r1;
    out[3] = r3 - r1;
    out[4] = r3 + r2;
    out[5] = r3 - r2;
}

bool FrameBuilder::Inside(const glm::vec4 (&planes)[6], const Bounds& b) {
    if (b.empty()) return false;
    for (const glm::vec4& p : planes) {
        // The box corner furthest along the plane normal.
        glm::vec3 far{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y,
                      p.z >= 0 ? b.max.z : b.min.z};
        // If even this corner is behind the plane, the whole box is. A box outside near a frustum
        // corner can still pass, which costs a draw but loses nothing.
        if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
    }
    return true;
}

bool FrameBuilder::ShadowReachesView(const Bounds& b) const {
    glm::vec3 away = -frame_.lighting.sunDirection;
    glm::vec3 lo = b.min - shadowMargin_, hi = b.max + shadowMargin_;
    for (const glm::vec4& p : viewPlanes_) {
        glm::vec3 n(p);
        glm::vec3 far{n.x >= 0 ? hi.x : lo.x, n.y >= 0 ? hi.y : lo.y, n.z >= 0 ? hi.z : lo.z};
        // Wholly outside this plane, and the shadow only moves further out.
        if (glm::dot(n, far) + p.w < 0 && glm::dot(n, away) <= 0) return false;
    }
    return true;
}

void FrameBuilder::AddMesh(const Mesh& mesh, const glm::mat4* bones, uint32_t boneCount,
                           const Material& material, bool castShadows, const Bounds& worldBounds) {
    if (mesh.vertices.empty() || boneCount == 0) return;
    bool inView = Inside(viewPlanes_, worldBounds);
    bool inShadow = castShadows && frame_.lighting.shadows && !frame_.offscreen &&
                    Inside(shadowPlanes_, worldBounds) && (inView || ShadowReachesView(worldBounds));
    if (!inView && !inShadow) return;
    DrawItem item;
    item.mesh = &mesh;
    item.material = &material;
    // Taken before the matrices are appended below, so it points at this item's first bone.
    item.boneOffset = static_cast<uint32_t>(frame_.bones.size());
    item.boneCount = boneCount;
    item.inView = inView;
    item.castShadows = inShadow;
    item.depth = glm::dot(worldBounds.center() - frame_.view.position, frame_.view.forward);
    bool seeThrough = material.blend != BlendMode::Opaque;
    // Returning before the bones are inserted leaves no unused matrices in the frame.
    if (seeThrough && !inView) return; // see-through things cast no shadow
    frame_.bones.insert(frame_.bones.end(), bones, bones + boneCount);
    (seeThrough ? frame_.transparent : frame_.opaque).push_back(item);
}

void FrameBuilder::CloseTransient(uint32_t mark, const Material& material, const Texture* texture,
                                  glm::vec3 center) {
    uint32_t end = TransientMark();
    // Nothing was appended since the mark, so there is no batch to record.
    if (end == mark) return;
    TransientBatch b;
    b.first = mark;
    b.count = end - mark;
    b.material = &material;
    b.texture = texture;
    b.depth = glm::dot(center - frame_.view.position, frame_.view.forward);
    frame_.transientBatches.push_back(b);
}

void FrameBuilder::Finish() {
    auto far = [](const auto& a, const auto& b) { return a.depth > b.depth; };
    // A stable sort keeps the order of adding for equal depths, so such draws do not swap from
    // frame to frame. Batches refer to their vertices by index, so moving them leaves the vertex
    // list alone.
    std::stable_sort(frame_.transparent.begin(), frame_.transparent.end(), far);
    std::stable_sort(frame_.transientBatches.begin(), frame_.transientBatches.end(), far);
    // Near to far: the software rasteriser then skips shading most hidden pixels.
    std::stable_sort(frame_.opaque.begin(), frame_.opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
}

} // namespace br
