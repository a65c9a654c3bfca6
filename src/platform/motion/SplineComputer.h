#pragma once
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/motion/SplineTrigger.h"

namespace br {

template <class T> class TypeBuilder;

// How a path runs through its points. CatmullRom passes through every point (centripetal, so
// uneven spacing makes no loops or cusps); Bezier takes them as p0, c0, c1, p1, c2, c3, p2, ...
// (3n + 1 points), passing through every third one with the two between as handles.
enum class SplineType { CatmullRom, Bezier };
std::span<const char* const> EnumNames(SplineType*);

// A smooth path through control points given in this object's space, measured by arc length:
// a distance along it is metres travelled, whatever the spacing of the points. The object is
// expected to be unscaled (distances are taken in its own units). Holds the triggers placed
// along the path; followers call them as they pass.
class SplineComputer : public Component {
public:
    SplineType splineType = SplineType::CatmullRom; // not "type": data uses that key for the component type
    std::vector<glm::vec3> points;       // change them with SetPoints, which measures the path again
    std::vector<SplineTrigger> triggers; // in any order; called in the order they are passed

    // Data: splineType, points, triggers.
    static void Register(TypeBuilder<SplineComputer>& t);
    // Measures the path read from data.
    void OnFieldsLoaded() override { Rebuild(); }

    // Replaces the control points and measures the path again.
    void SetPoints(std::vector<glm::vec3> newPoints);
    // Total length in metres (0 with fewer than two usable points).
    float length() const { return table_.empty() ? 0 : table_.back().distance; }
    // World position at a distance from the start (clamped to the path).
    glm::vec3 PositionAt(float distance) const;
    // World direction of travel (unit length) at a distance from the start.
    glm::vec3 DirectionAt(float distance) const;
    // Distance from the start of a fraction of the length.
    float DistanceAtPercent(float percent) const { return percent * length(); }

private:
    struct Sample {
        float distance; // arc length up to here
        float param;    // segment index + fraction within it
        glm::vec3 point;
    };
    int segmentCount() const;
    float ParamAt(float distance) const;
    glm::vec3 LocalPoint(float param) const;
    glm::vec3 LocalTangent(float param) const;
    void Rebuild();

    std::vector<Sample> table_;
};

} // namespace br
