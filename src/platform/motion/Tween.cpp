/*
 * Handle methods that write to or read the shared tween state; on an empty handle the setters do
 * nothing and the queries return false.
 */
#include "platform/motion/Tween.h"

namespace br {

Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = seconds;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> f) {
    if (core_) core_->onUpdate = std::move(f);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> f) {
    if (core_) core_->onComplete = std::move(f);
    return *this;
}

// Only marks the tween; TweenSystem drops it after its next step.
void Tween::Kill() {
    if (core_) core_->done = true;
}

bool Tween::IsActive() const {
    return core_ && !core_->done;
}

bool Tween::IsComplete() const {
    return core_ && core_->completed;
}

} // namespace br
