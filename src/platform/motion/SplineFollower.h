#pragma once
#include "platform/engine/Component.h"
#include "platform/motion/SplineComputer.h"

namespace br {

// Moves its object along a path at its own speed while `follow` is on, placing it on the path
// and turning it to face the way of travel (every frame, in the every-frame step). Passing a
// trigger of the path going forwards calls the trigger's bindings, once per pass; a binding that
// switches `follow` off leaves the object exactly at that trigger. While `follow` is off the
// follower leaves its object alone. At the end of the path it stops, or with `loop` goes on from
// the start (a closed round whose last point is its first: a civilian running to and fro).
class SplineFollower : public Component {
public:
    Ref<SplineComputer> spline; // change it with SetSpline to start at its beginning
    float followSpeed = 5;      // metres per second of game time
    bool follow = true;         // the ride's switch: off halts it where it is
    float distance = 0;         // metres from the start of the path: where the object is
    bool applyRotation = true;  // turn the object to the way of travel
    bool loop = false;          // past the end, on again from the start (its triggers afresh)

    // Data: spline, followSpeed, follow, distance, applyRotation, loop; bindable: SetFollow(bool).
    static void Register(TypeBuilder<SplineFollower>& t);
    // Places the object at its distance on the path.
    void Start() override;
    // Moves along the path while following, calling the triggers passed.
    void Update() override;

    // Follows another path from its beginning (placed there at once; its triggers count afresh).
    void SetSpline(SplineComputer* path);
    // Jumps to a distance along the path without calling the triggers passed on the way.
    void SetDistance(float metres);
    // Bindable switch for scene data.
    void SetFollow(bool on) { follow = on; }
    // Fraction of the path covered (0 without a path).
    float percent() const;
    // At the end of the path (it stays there, following or not; never while looping).
    bool reachedEnd() const;

private:
    void Place();
    void CrossTriggers(SplineComputer& path, float from, float to);

    bool fromStart_ = true; // a trigger right at the start still counts as passed
};

} // namespace br
