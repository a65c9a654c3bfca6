#pragma once
#include <span>

namespace br {

// The standard easing curves (Robert Penner's equations, as tweeny ships them).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};
std::span<const char* const> EnumNames(Ease*);

// The eased fraction for a fraction of the duration `p`; exactly 0 at p <= 0 and 1 at p >= 1,
// so every tween lands on its target. Back and elastic curves leave 0..1 in between.
float EaseValue(Ease ease, float p);

} // namespace br
