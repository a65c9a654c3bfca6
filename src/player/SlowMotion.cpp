#include "player/SlowMotion.h"

#include <algorithm>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {

namespace {
// A smooth 0..1 step, so the speed change has no corner a player can feel.
float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}
} // namespace

void SlowMotion::Register(TypeBuilder<SlowMotion>& t) {
    t.Field("slowScale", &SlowMotion::slowScale);
    t.Field("rampInTime", &SlowMotion::rampInTime);
    t.Field("holdTime", &SlowMotion::holdTime);
    t.Field("rampOutTime", &SlowMotion::rampOutTime);
    t.Method("Play", &SlowMotion::Play);
}

void SlowMotion::Play() {
    playing_ = true;
    elapsed_ = 0;
}

void SlowMotion::Update() {
    if (!playing_) return;
    elapsed_ += time().unscaledDeltaTime;
    float depth; // 0 = normal speed, 1 = slowScale
    if (elapsed_ < rampInTime)
        depth = Smooth(elapsed_ / std::max(rampInTime, 1e-4f));
    else if (elapsed_ < rampInTime + holdTime)
        depth = 1;
    else
        depth = 1 - Smooth((elapsed_ - rampInTime - holdTime) / std::max(rampOutTime, 1e-4f));
    if (elapsed_ >= rampInTime + holdTime + rampOutTime) {
        Finish();
        return;
    }
    // Set here, the scale takes effect from the next frame's step, like any time-scale change.
    world().time().timeScale = 1 + (slowScale - 1) * depth;
}

void SlowMotion::OnDisable() {
    if (playing_) Finish();
}

void SlowMotion::Finish() {
    playing_ = false;
    world().time().timeScale = 1;
}

} // namespace br
