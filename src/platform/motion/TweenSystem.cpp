/*
 * Owns the running tweens and steps them in order of creation. Add queues into added_ while a step
 * is under way, so callbacks can make tweens without disturbing the loop; Tweens merges that queue
 * afterwards. Killing only sets a flag, and the entries are erased once the loop is over.
 */
#include "platform/motion/TweenSystem.h"

#include <algorithm>

#include "platform/engine/Object.h"

namespace br {

Tween TweenSystem::Add(Object* target, float duration, std::function<void()> begin,
                       std::function<void(float)> apply) {
    auto core = std::make_shared<TweenCore>();
    core->target = target;
    // Tells a tween made without a target from one whose target has since been destroyed.
    core->hasTarget = target != nullptr;
    core->duration = std::max(0.0f, duration);
    core->begin = std::move(begin);
    core->apply = std::move(apply);
    (stepping_ ? added_ : tweens_).push_back(core);
    return Tween(core);
}

void TweenSystem::Step(TweenCore& t, float dt) {
    if (t.hasTarget && !t.target) {
        t.done = true;
        return;
    }
    t.elapsed += dt;
    if (t.elapsed < t.delay) return;
    if (!t.started) {
        t.started = true;
        if (t.begin) t.begin();
    }
    // With delay 1 and duration 2, elapsed 1.5 gives 0.25. A zero duration finishes on the first
    // step past the delay.
    double p = t.duration > 0 ? (t.elapsed - t.delay) / t.duration : 1.0;
    p = std::clamp(p, 0.0, 1.0);
    t.apply(EaseValue(t.ease, static_cast<float>(p)));
    if (p >= 1) {
        // Flags are set before the callbacks, so these already see the tween as complete.
        t.done = true;
        t.completed = true;
    }
    if (t.onUpdate) t.onUpdate();
    if (t.completed && t.onComplete) t.onComplete();
}

void TweenSystem::Tweens(float dt) {
    stepping_ = true;
    // Index loop: callbacks may kill tweens (marked done) but never reshape this list.
    for (size_t i = 0; i < tweens_.size(); ++i)
        if (!tweens_[i]->done) Step(*tweens_[i], dt);
    stepping_ = false;
    std::erase_if(tweens_, [](const auto& t) { return t->done; });
    tweens_.insert(tweens_.end(), added_.begin(), added_.end());
    added_.clear();
}

void TweenSystem::KillTweensOf(const Object* target) {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->hasTarget && t->target.Get() == target) t->done = true;
}

int TweenSystem::activeCount() const {
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            n += !t->done;
    return n;
}

} // namespace br
