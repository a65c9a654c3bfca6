#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/LineRenderer.h"

namespace br {

template <class T> class TypeBuilder;

// A rope drawn as a straight line between two nodes, in segmentCount equal pieces, following
// both ends every frame. When it starts it also lays out a chain of jointed segment bodies
// ("Segment_0".."Segment_N") between the ends. The segments' bodies are kinematic and are kept on
// the drawn line, so nothing of the rope hangs anywhere else.
class Rope : public Component {
public:
    // The two ends, read every frame.
    Ref<GameObject> startPoint;
    Ref<GameObject> endPoint;
    // Pieces of the line; the line has one point more. 0 or less draws a single point.
    int segmentCount = 10;
    // Longest distance each segment may keep from the one before it, metres.
    float segmentLength = 0.1f;

    static void Register(TypeBuilder<Rope>& t);
    // Sets up the line (the object's own line renderer, or a new one) and the segment chain.
    void Start() override;
    // Puts the line's points on the straight line between the ends as they are now.
    void Update() override;

    // The line added when the rope started (empty before).
    LineRenderer* line() const { return lineRenderer.Get(); }

private:
    // Where point i of the line lies between the two ends, in the fraction i / segmentCount.
    glm::vec3 PointAt(int i, const glm::vec3& from, const glm::vec3& to) const;

    Ref<LineRenderer> lineRenderer;
    // The segment objects made at start, in order.
    std::vector<Ref<GameObject>> segments;
};

} // namespace br
