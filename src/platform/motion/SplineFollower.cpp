/*
 * Advances an object along a spline each frame, calls the triggers it passes and then places it.
 * Update works out the stretch covered, CrossTriggers runs the bindings in that stretch, and Place
 * writes the transform last. Bindings may destroy the follower, switch its path or halt it, so
 * these are checked again after each call.
 */
#include "platform/motion/SplineFollower.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void SplineFollower::Register(TypeBuilder<SplineFollower>& t) {
    t.Field("spline", &SplineFollower::spline);
    t.Field("followSpeed", &SplineFollower::followSpeed);
    t.Field("follow", &SplineFollower::follow);
    t.Field("distance", &SplineFollower::distance);
    t.Field("applyRotation", &SplineFollower::applyRotation);
    t.Field("loop", &SplineFollower::loop);
    t.Method("SetFollow", &SplineFollower::SetFollow);
}

void SplineFollower::Start() {
    if (spline) Place();
}

void SplineFollower::SetSpline(SplineComputer* path) {
    spline = path;
    distance = 0;
    fromStart_ = true;
    if (path) Place();
}

void SplineFollower::SetDistance(float metres) {
    distance = spline ? std::clamp(metres, 0.0f, spline->length()) : metres;
    // A trigger exactly at the landing point is not called by the next move.
    fromStart_ = false;
    if (spline) Place();
}

float SplineFollower::percent() const {
    float len = spline ? spline->length() : 0;
    return len > 0 ? distance / len : 0;
}

bool SplineFollower::reachedEnd() const {
    // Update clamps distance to exactly the length, so the comparison holds at the end.
    return spline && !loop && distance >= spline->length();
}

void SplineFollower::Update() {
    SplineComputer* path = spline.Get();
    if (!follow || !path) return;
    float from = distance, len = path->length();
    float to = distance + followSpeed * time().deltaTime;
    Ref<SplineFollower> self(this);
    // On a path of 10 m, going from 9.5 to 10.5 calls the triggers up to 10, then goes on from 0
    // to 0.5.
    if (loop && len > 0 && to >= len) {
        // Round the end: the rest of this round's triggers, then on from the start.
        distance = len;
        CrossTriggers(*path, from, len);
        if (!self || spline.Get() != path) return;
        if (!follow) return Place();
        from = 0;
        to = std::fmod(to - len, len);
        fromStart_ = true;
    }
    // Set before the triggers run, so that a halt in CrossTriggers can move distance back to its
    // trigger. Backward travel stops at 0 and calls none.
    distance = std::clamp(to, 0.0f, len);
    if (distance > from || (fromStart_ && distance == from)) CrossTriggers(*path, from, distance);
    if (self && spline.Get() == path) Place();
}

void SplineFollower::CrossTriggers(SplineComputer& path, float from, float to) {
    bool includeFrom = fromStart_;
    // Cleared before any binding runs, since a binding that calls SetSpline sets it again.
    fromStart_ = false;
    float len = path.length();
    // Triggers in the order they are passed; bindings may change the list, so keep indices.
    std::vector<std::pair<float, size_t>> passed;
    for (size_t i = 0; i < path.triggers.size(); ++i) {
        // The stretch excludes its start and includes its end, so a trigger at 10 is called by the
        // step 9.8 to 10 and not again by 10 to 10.2.
        float d = path.triggers[i].DistanceOn(len);
        if ((d > from || (includeFrom && d == from)) && d <= to) passed.emplace_back(d, i);
    }
    std::stable_sort(passed.begin(), passed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    Ref<SplineFollower> self(this);
    for (auto& [d, i] : passed) {
        if (i >= path.triggers.size()) break;
        EventList bindings = path.triggers[i].onCross; // a binding may replace the path's triggers
        bindings.Invoke();
        if (!self || spline.Get() != &path) return; // destroyed, or given another path
        if (!follow) {
            distance = d; // halted by the trigger: stand on it
            return;
        }
    }
}

void SplineFollower::Place() {
    SplineComputer* path = spline.Get();
    if (!path) return;
    transform().SetPosition(path->PositionAt(distance));
    if (!applyRotation) return;
    glm::vec3 dir = path->DirectionAt(distance);
    // Looking almost straight up or down would be parallel to the usual up vector, so Z serves as
    // up there.
    glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    transform().SetRotation(glm::quatLookAtLH(dir, up));
}

} // namespace br
