#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/motion/Tween.h"

namespace br {

class Object;

// Runs the tweens of one world in frame step 6, in game time, in the order they were made.
// A tween made during the step moves from the next frame on; one whose target is destroyed is
// dropped without callbacks.
class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(World& world) : EngineSystem(world) {}

    // Frame step 6: every tween advances by `dt` game seconds.
    void Tweens(float dt) override;

    // A tween of `duration` seconds on `target` (null: tied to nothing). `begin` reads the start
    // value when the delay is over; `apply` sets the value for an eased fraction (0 to 1).
    Tween Add(Object* target, float duration, std::function<void()> begin, std::function<void(float)> apply);
    // Kills every tween on that target.
    void KillTweensOf(const Object* target);
    // Tweens waiting or moving.
    int activeCount() const;

private:
    void Step(TweenCore& t, float dt);

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    std::vector<std::shared_ptr<TweenCore>> added_;
    bool stepping_ = false;
};

} // namespace br
