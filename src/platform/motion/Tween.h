#pragma once
#include <functional>
#include <memory>

#include "platform/engine/Ref.h"
#include "platform/motion/Ease.h"

namespace br {

// The state of one tween, kept by the world's TweenSystem.
struct TweenCore {
    Ref<Object> target; // the tween dies with it
    bool hasTarget = false;
    float delay = 0;
    float duration = 1;
    Ease ease = Ease::OutQuad;
    double elapsed = 0; // game seconds since the tween was made, delay included
    bool started = false;
    bool done = false;                // finished or killed: the system drops it
    bool completed = false;           // reached its target
    std::function<void()> begin;      // reads the start value when the delay is over
    std::function<void(float)> apply; // sets the value for an eased fraction
    std::function<void()> onUpdate, onComplete;
};

// A handle on a tween. Set its delay, ease and callbacks right after making it; they are read
// from the first step on (frame step 6, game time). Copies share the tween.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    // Seconds to wait before the start value is read and the tween moves.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Called after every step that moved the value, the last one included.
    Tween& OnUpdate(std::function<void()> f);
    // Called once, after the value reached its target; never for a killed tween.
    Tween& OnComplete(std::function<void()> f);
    // Stops where it is, without completion.
    void Kill();
    // Waiting for its delay or moving.
    bool IsActive() const;
    bool IsComplete() const;

private:
    std::shared_ptr<TweenCore> core_;
};

} // namespace br
