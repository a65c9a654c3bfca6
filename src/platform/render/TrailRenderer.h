#pragma once
#include <vector>

#include "platform/engine/Color.h"
#include "platform/render/Renderer.h"

namespace br {

// A fading strip left behind a moving object (a thrown knife). Points older than `time` seconds
// of game time drop off; the strip runs from startWidth at the object to endWidth at its tail.
class TrailRenderer : public Renderer {
public:
    static void Register(TypeBuilder<TrailRenderer>& t);
    TrailRenderer();

    void OnEnable() override;

    float time = 0.35f;              // seconds a point stays
    float startWidth = 0.08f;        // metres across at the object
    float endWidth = 0;              // and at the tail
    Color startColor{1, 1, 1, 0.8f}; // at the object, fading to endColor at the tail
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.05f; // a new point is laid after moving this far
    bool emitting = true;            // false: no new points; the old ones run out

    // Forgets every point (after a teleport).
    void Clear() { points_.clear(); }
    // The points laid and not yet dropped, oldest first.
    int positionCount() const { return static_cast<int>(points_.size()); }
    // The origin for an index out of range.
    glm::vec3 GetPosition(int index) const;

    Bounds bounds() override;
    void CollectInternal(FrameBuilder& builder) override;
    void SimulateInternal(float dt) override;

private:
    struct Point {
        glm::vec3 position;
        float age;
    };
    std::vector<Point> points_; // oldest first
};

} // namespace br
