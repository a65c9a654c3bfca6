/*
 * Turns control points into a path that can be asked for a position or direction by distance
 * travelled. Rebuild walks the curve and stores running chord lengths in table_; ParamAt searches
 * that table to turn a distance into a curve parameter, which LocalPoint and LocalTangent
 * evaluate. The table matches the curve only after Rebuild, which runs on load and in SetPoints,
 * so a direct write to points or splineType needs one afterwards. The object's transform is
 * applied at query time, so moving the object needs no new measurement.
 */
#include "platform/motion/SplineComputer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/motion/SplineTriggerCodec.h"

namespace br {
namespace {

// Same order as the enumerators of SplineType.
constexpr const char* kTypeNames[] = {"CatmullRom", "Bezier"};
// Samples per segment for the arc-length table: a bend of the game's paths is measured to well
// under a centimetre, and a lookup stays a binary search over a few hundred entries.
constexpr int kSamplesPerSegment = 32;

// Centripetal Catmull-Rom between p1 and p2 (Barry and Goldman's pyramid).
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float u) {
    // Knot spacing is the square root of the distance, which makes the curve centripetal. The
    // floor keeps the divisions below from hitting zero when neighbouring points coincide.
    auto knot = [](const glm::vec3& a, const glm::vec3& b) {
        return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    // u runs 0 to 1 between the knots of p1 and p2, so the result is p1 at 0 and p2 at 1.
    float t = t1 + u * (t2 - t1);
    glm::vec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
    glm::vec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
    glm::vec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
    glm::vec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
    glm::vec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
    return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

glm::vec3 Bezier(const glm::vec3& p0, const glm::vec3& c0, const glm::vec3& c1, const glm::vec3& p1,
                 float u) {
    float v = 1 - u;
    return v * v * v * p0 + 3 * v * v * u * c0 + 3 * v * u * u * c1 + u * u * u * p1;
}

} // namespace

std::span<const char* const> EnumNames(SplineType*) {
    return kTypeNames;
}

void SplineComputer::Register(TypeBuilder<SplineComputer>& t) {
    t.Field("splineType", &SplineComputer::splineType);
    t.Field("points", &SplineComputer::points);
    t.Field("triggers", &SplineComputer::triggers);
}

void SplineComputer::SetPoints(std::vector<glm::vec3> newPoints) {
    points = std::move(newPoints);
    Rebuild();
}

int SplineComputer::segmentCount() const {
    int n = static_cast<int>(points.size());
    // Each further Bezier segment shares its first point with the one before: 7 points give (7 -
    // 1) / 3 = 2 segments, and an eighth would be ignored.
    if (splineType == SplineType::Bezier) return n >= 4 ? (n - 1) / 3 : 0;
    return n >= 2 ? n - 1 : 0;
}

glm::vec3 SplineComputer::LocalPoint(float param) const {
    int segments = segmentCount();
    if (segments == 0) return points.empty() ? glm::vec3(0) : points.front();
    param = std::clamp(param, 0.0f, static_cast<float>(segments));
    // The end belongs to the last segment: with 3 segments, param 3.0 gives i = 2 and u = 1
    // instead of reading past the points.
    int i = std::min(static_cast<int>(param), segments - 1);
    float u = param - static_cast<float>(i);
    auto p = [this](int k) { return points[static_cast<size_t>(k)]; };
    if (splineType == SplineType::Bezier)
        return Bezier(p(3 * i), p(3 * i + 1), p(3 * i + 2), p(3 * i + 3), u);
    int last = static_cast<int>(points.size()) - 1;
    // The ends continue straight on, so the path leaves its first point towards the second.
    glm::vec3 before = i > 0 ? p(i - 1) : 2.0f * p(0) - p(1);
    glm::vec3 after = i + 2 <= last ? p(i + 2) : 2.0f * p(last) - p(last - 1);
    return CatmullRom(before, p(i), p(i + 1), after, u);
}

glm::vec3 SplineComputer::LocalTangent(float param) const {
    float segments = static_cast<float>(segmentCount());
    constexpr float h = 1e-3f;
    // At either end the clamp turns the central difference into a one-sided one.
    float a = std::clamp(param - h, 0.0f, segments), b = std::clamp(param + h, 0.0f, segments);
    glm::vec3 d = LocalPoint(b) - LocalPoint(a);
    // Where the curve stands still the overall direction from first to last point stands in; if
    // that is zero too, the result is +Z.
    if (glm::length(d) < 1e-7f && points.size() >= 2) d = points.back() - points.front();
    float len = glm::length(d);
    return len > 0 ? d / len : glm::vec3(0, 0, 1);
}

void SplineComputer::Rebuild() {
    table_.clear();
    int segments = segmentCount();
    if (segments == 0) return;
    int n = segments * kSamplesPerSegment;
    table_.reserve(static_cast<size_t>(n) + 1);
    // The first sample is entered by hand because each later one adds its chord to the entry
    // before it. Two segments give 65 entries.
    table_.push_back({0, 0, LocalPoint(0)});
    for (int k = 1; k <= n; ++k) {
        float param = static_cast<float>(k) / kSamplesPerSegment;
        glm::vec3 p = LocalPoint(param);
        table_.push_back({table_.back().distance + glm::length(p - table_.back().point), param, p});
    }
}

float SplineComputer::ParamAt(float distance) const {
    if (table_.empty()) return 0;
    distance = std::clamp(distance, 0.0f, length());
    // Finds the first sample at or beyond the distance. The clamp above keeps the search from
    // running off the end.
    auto it = std::lower_bound(table_.begin(), table_.end(), distance,
                               [](const Sample& s, float d) { return s.distance < d; });
    if (it == table_.begin()) return 0;
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    float span = hi.distance - lo.distance;
    // Samples of equal distance (coinciding points) would divide by zero, so the lower one is
    // taken.
    float f = span > 0 ? (distance - lo.distance) / span : 0;
    float param = lo.param + (hi.param - lo.param) * f;
    // The speed along the curve can change within one sample (a handle close to its point), so
    // correct the guess with Newton steps on the chord from the sample below.
    constexpr float h = 1e-3f;
    for (int k = 0; k < 2; ++k) {
        float reached = lo.distance + glm::length(LocalPoint(param) - lo.point);
        float speed = glm::length(LocalPoint(param + h) - LocalPoint(param - h)) / (2 * h);
        if (speed < 1e-6f) break;
        // The clamp keeps a Newton step between the two samples that enclose the distance.
        param = std::clamp(param + (distance - reached) / speed, lo.param, hi.param);
    }
    return param;
}

glm::vec3 SplineComputer::PositionAt(float distance) const {
    return transform().TransformPoint(LocalPoint(ParamAt(distance)));
}

glm::vec3 SplineComputer::DirectionAt(float distance) const {
    return glm::normalize(transform().TransformDirection(LocalTangent(ParamAt(distance))));
}

} // namespace br
