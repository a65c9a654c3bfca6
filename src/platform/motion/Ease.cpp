/*
 * Turns a fraction of a tween's duration into an eased fraction by handing it to the matching
 * tweeny curve, and lists the curves' names for code that works with the enum as text. EaseValue
 * settles both ends itself and sends what lies between through Run, which fixes the range at 0 to
 * 1. Nothing here keeps state, so a result depends on the arguments alone.
 */
#include "platform/motion/Ease.h"

#include <tweeny/easing.h>

namespace br {
namespace {

// Kept in the order of the enum, so that a value is also the index of its name: InQuad is 4 and
// kNames[4] is "InQuad". A curve added to Ease needs its name at the same place here and a case in
// EaseValue.
constexpr const char* kNames[] = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce",
};

// tweeny's curves are run from 0 to 1 only: some of them (bounce in) assume a start of 0.
template <class E> float Run(const E& e, float p) {
    return e.run(p, 0.0f, 1.0f);
}

} // namespace

// The pointer only picks the overload for this enum and is never read; the span views a static
// array, so it stays valid.
std::span<const char* const> EnumNames(Ease*) {
    return kNames;
}

float EaseValue(Ease ease, float p) {
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    using E = tweeny::easing;
    switch (ease) {
    case Ease::Linear:
        return Run(E::linear, p);
    case Ease::InSine:
        return Run(E::sinusoidalIn, p);
    case Ease::OutSine:
        return Run(E::sinusoidalOut, p);
    case Ease::InOutSine:
        return Run(E::sinusoidalInOut, p);
    case Ease::InQuad:
        return Run(E::quadraticIn, p);
    case Ease::OutQuad:
        return Run(E::quadraticOut, p);
    case Ease::InOutQuad:
        return Run(E::quadraticInOut, p);
    case Ease::InCubic:
        return Run(E::cubicIn, p);
    case Ease::OutCubic:
        return Run(E::cubicOut, p);
    case Ease::InOutCubic:
        return Run(E::cubicInOut, p);
    case Ease::InQuart:
        return Run(E::quarticIn, p);
    case Ease::OutQuart:
        return Run(E::quarticOut, p);
    case Ease::InOutQuart:
        return Run(E::quarticInOut, p);
    case Ease::InQuint:
        return Run(E::quinticIn, p);
    case Ease::OutQuint:
        return Run(E::quinticOut, p);
    case Ease::InOutQuint:
        return Run(E::quinticInOut, p);
    case Ease::InExpo:
        return Run(E::exponentialIn, p);
    case Ease::OutExpo:
        return Run(E::exponentialOut, p);
    case Ease::InOutExpo:
        return Run(E::exponentialInOut, p);
    case Ease::InCirc:
        return Run(E::circularIn, p);
    case Ease::OutCirc:
        return Run(E::circularOut, p);
    case Ease::InOutCirc:
        return Run(E::circularInOut, p);
    case Ease::InElastic:
        return Run(E::elasticIn, p);
    case Ease::OutElastic:
        return Run(E::elasticOut, p);
    case Ease::InOutElastic:
        return Run(E::elasticInOut, p);
    case Ease::InBack:
        return Run(E::backIn, p);
    case Ease::OutBack:
        return Run(E::backOut, p);
    case Ease::InOutBack:
        return Run(E::backInOut, p);
    case Ease::InBounce:
        return Run(E::bounceIn, p);
    case Ease::OutBounce:
        return Run(E::bounceOut, p);
    case Ease::InOutBounce:
        return Run(E::bounceInOut, p);
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return p;
}

} // namespace br
