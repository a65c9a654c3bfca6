/*
 * Builds a tween from the component's data fields and runs its completion bindings at the end.
 * Start and Play lead to Restart, which kills the old tween, has Make choose the tween function
 * for the kind, and then sets delay, ease and callback on the new handle.
 */
#include "platform/motion/TweenAnimation.h"

#include "platform/engine/EventListCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"

namespace br {
namespace {
// Indexed by TweenKind in the warning below, so the order has to match the enum.
constexpr const char* kKindNames[] = {"Move",  "LocalMove", "Rotate",    "LocalRotate",
                                      "Scale", "Color",     "FillAmount"};
}

std::span<const char* const> EnumNames(TweenKind*) {
    return kKindNames;
}

void TweenAnimation::Register(TypeBuilder<TweenAnimation>& t) {
    t.Field("kind", &TweenAnimation::kind);
    t.Field("target", &TweenAnimation::target);
    t.Field("toVector", &TweenAnimation::toVector);
    t.Field("toValue", &TweenAnimation::toValue);
    t.Field("toColor", &TweenAnimation::toColor);
    t.Field("duration", &TweenAnimation::duration);
    t.Field("delay", &TweenAnimation::delay);
    t.Field("ease", &TweenAnimation::ease);
    t.Field("autoPlay", &TweenAnimation::autoPlay);
    t.Field("onComplete", &TweenAnimation::onComplete);
    t.Method("Play", &TweenAnimation::Play);
    t.Method("Restart", &TweenAnimation::Restart);
}

void TweenAnimation::Start() {
    if (autoPlay) Play();
}

void TweenAnimation::Play() {
    // Restart sets played_ only when a tween was made, so Play can be tried again after a failure.
    // A successful Restart also uses up the one Play.
    if (played_) return;
    Restart();
}

void TweenAnimation::Restart() {
    // Without this the old tween would go on writing the same value alongside the new one.
    tween_.Kill();
    GameObject& on = target ? *target : gameObject();
    tween_ = Make(on);
    if (!tween_.IsActive()) return;
    played_ = true;
    // The tween is tied to its target, which may be another object, so it can outlive this
    // component; the callback therefore holds a Ref instead of a bare this.
    Ref<TweenAnimation> self(this);
    tween_.SetDelay(delay).SetEase(ease).OnComplete(
        [self] { self.With([](TweenAnimation& a) { a.onComplete.Invoke(); }); });
}

Tween TweenAnimation::Make(GameObject& on) {
    Transform& t = on.transform();
    switch (kind) {
    case TweenKind::Move:
        return TweenPosition(t, toVector, duration);
    case TweenKind::LocalMove:
        return TweenLocalPosition(t, toVector, duration);
    case TweenKind::Rotate:
        return TweenRotation(t, toVector, duration);
    case TweenKind::LocalRotate:
        return TweenLocalRotation(t, toVector, duration);
    case TweenKind::Scale:
        return TweenScale(t, toVector, duration);
    case TweenKind::Color:
        // A renderer takes precedence over a widget when the object has both.
        if (auto* r = on.GetComponent<Renderer>()) return TweenColor(*r, toColor, duration);
        if (auto* g = on.GetComponent<Graphic>()) return TweenColor(*g, toColor, duration);
        break;
    case TweenKind::FillAmount:
        if (auto* i = on.GetComponent<Image>()) return TweenFillAmount(*i, toValue, duration);
        break;
    }
    // Reached only when the component needed for the kind is absent. The empty handle returned
    // tells Restart that nothing was started.
    Log::Warning("TweenAnimation on \"" + gameObject().name() + "\": \"" + on.name() +
                 "\" has nothing to tween for " + kKindNames[static_cast<int>(kind)]);
    return {};
}

} // namespace br
