#pragma once
#include <vector>

#include "platform/engine/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace br {

// A strip through a list of points (ropes, aiming lines), turned towards the camera, narrowing
// from startWidth to endWidth. Can be added at run time and filled point by point.
class LineRenderer : public Renderer {
public:
    static void Register(TypeBuilder<LineRenderer>& t);
    LineRenderer();

    std::vector<glm::vec3> positions; // world points, or local ones without useWorldSpace
    float startWidth = 0.1f;          // metres across at the first point
    float endWidth = 0.1f;            // and at the last; linear in between
    Color startColor{1, 1, 1, 1};     // multiplies the material colour, fading to endColor
    Color endColor{1, 1, 1, 1};
    bool useWorldSpace = true; // false: points move with the object
    bool loop = false;         // joins the last point back to the first

    // The number of points.
    int positionCount() const { return static_cast<int>(positions.size()); }
    // Resizes the point list; new points are at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (read as the origin).
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    // Replaces every point at once.
    void SetPositions(const std::vector<glm::vec3>& points) { positions = points; }

    // The strip built in the last drawn frame, in world space (tests and tools read it; headless
    // the frame is built when RenderSystem::lastFrame() is asked for).
    const std::vector<MeshVertex>& lastStrip() const { return strip_; }

    Bounds bounds() override;
    void CollectInternal(FrameBuilder& builder) override;

private:
    std::vector<glm::vec3> WorldPoints() const;
    std::vector<MeshVertex> strip_;
};

} // namespace br
