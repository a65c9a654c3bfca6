#pragma once
// Engine only: gathers one view's draws from the renderers, culling what neither the camera nor
// the sun's shadow sees.
#include <glm/vec4.hpp>

#include "platform/render/Bounds.h"
#include "platform/render/FrameData.h"

namespace br {

class FrameBuilder {
public:
    // `frame.view` and `frame.lighting` must be filled before renderers add to it.
    explicit FrameBuilder(FrameData& frame);

    const FrameView& view() const { return frame_.view; }
    // Adds a mesh with its world bone matrices (one per bone of the mesh); skipped when its
    // world bounds are outside the view and cast no shadow into it. A caster outside the view
    // counts only if its shadow can reach the view (see ShadowReachesView).
    void AddMesh(const Mesh& mesh, const glm::mat4* bones, uint32_t boneCount, const Material& material,
                 bool castShadows, const Bounds& worldBounds);
    // CPU geometry: append triangles to the returned list, then close the batch.
    std::vector<MeshVertex>& transient() { return frame_.transient; }
    uint32_t TransientMark() const { return static_cast<uint32_t>(frame_.transient.size()); }
    void CloseTransient(uint32_t mark, const Material& material, const Texture* texture, glm::vec3 center);
    bool InView(const Bounds& b) const { return Inside(viewPlanes_, b); }
    // Sorts the see-through draws far to near; call once after every renderer has added.
    void Finish();

private:
    static bool Inside(const glm::vec4 (&planes)[6], const Bounds& b);
    // False when the box, grown by a few shadow-map texels and swept away from the sun, stays
    // outside one of the view's planes: no visible surface then reads the map where it would
    // write (the lookup's filter included), so leaving it out changes no pixel.
    bool ShadowReachesView(const Bounds& b) const;
    static void Planes(const glm::mat4& m, glm::vec4 (&out)[6]);

    FrameData& frame_;
    glm::vec4 viewPlanes_[6];
    glm::vec4 shadowPlanes_[6];
    float shadowMargin_ = 0; // metres: a few texels of the shadow map
};

} // namespace br
