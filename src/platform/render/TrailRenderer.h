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

    float time = 0.35f;
    float startWidth = 0.08f;
    float endWidth = 0;
    Color startColor{1, 1, 1, 0.8f};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.05f;
    bool emitting = true;

    // Forgets every point (after a teleport).
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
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
