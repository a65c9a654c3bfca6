/*
 * Rates a level from its knife counts and plays the pop-in of the earned stars. Enabling fixes the
 * count, sets each star's colour and starting size and rewinds the clock; Update then scales the
 * earned stars until the last one is full size, and idles until the next enable.
 */
#include "ui/LevelStars.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "player/KillFeedback.h"

namespace br {

void LevelStars::Register(TypeBuilder<LevelStars>& t) {
    t.Field("stars", &LevelStars::stars);
    t.Field("firstDelay", &LevelStars::firstDelay);
    t.Field("interval", &LevelStars::interval);
    t.Field("popTime", &LevelStars::popTime);
    t.Field("emptyColor", &LevelStars::emptyColor);
    t.Field("twoStarMissShare", &LevelStars::twoStarMissShare);
    t.Field("twoStarMisses", &LevelStars::twoStarMisses);
    t.Field("headShotShare", &LevelStars::headShotShare);
    t.Field("headShotsAtLeast", &LevelStars::headShotsAtLeast);
}

int LevelStars::Earned(const LevelRecord& r) const {
    // The share is rounded down: 10 knives at 0.25 allow 2 misses, while 3 knives give 0 and are
    // raised to twoStarMisses.
    int allowed = std::max(twoStarMisses, static_cast<int>(std::floor(twoStarMissShare * r.thrown)));
    int stars = r.missed <= 0 ? 3 : r.missed <= allowed ? 2 : 1;
    // The floor of 1 denies the bonus to a level without head hits even if headShotsAtLeast is set
    // to 0. With the defaults, 4 thrown, 1 missed and 2 head hits make two stars plus one.
    bool sharp = r.headHits >= std::max(1, headShotsAtLeast) &&
                 static_cast<float>(r.headHits) >= headShotShare * static_cast<float>(r.thrown);
    return sharp ? std::min(3, stars + 1) : stars;
}

void LevelStars::OnEnable() {
    KillFeedback* fb = KillFeedback::instance.Get();
    earned_ = fb ? Earned({fb->thrown(), fb->missed(), fb->headHits()}) : 3;
    // Full colours are captured only when the count differs, as on the first enable; reading them
    // every time would take emptyColor from an earlier showing as a star's full colour.
    if (full_.size() != stars.size()) {
        full_.clear();
        for (const Ref<Graphic>& s : stars)
            full_.push_back(s ? s->color : Color{1, 1, 1, 1});
    }
    for (size_t i = 0; i < stars.size(); ++i) {
        Graphic* s = stars[i].Get();
        if (!s) continue;
        bool won = static_cast<int>(i) < earned_;
        s->color = won ? full_[i] : emptyColor;
        s->transform().SetLocalScale(won ? glm::vec3(0, 0, 1) : glm::vec3(1));
    }
    elapsed_ = 0;
    popping_ = true;
}

void LevelStars::Update() {
    if (!popping_) return;
    elapsed_ += time().unscaledDeltaTime;
    bool done = true;
    for (int i = 0; i < earned_ && i < static_cast<int>(stars.size()); ++i) {
        Graphic* s = stars[static_cast<size_t>(i)].Get();
        if (!s) continue;
        // With the defaults the second star starts at 0.63 s and is settled at 0.85 s, before the
        // third starts at 0.91 s.
        float t =
            std::clamp((elapsed_ - firstDelay - interval * static_cast<float>(i)) / popTime, 0.0f, 1.0f);
        if (t < 1) done = false;
        // Grows past full size to 1.3 at two thirds of the pop, then settles.
        float scale = t < 0.66f ? 1.3f * t / 0.66f : 1.3f - 0.3f * (t - 0.66f) / 0.34f;
        s->transform().SetLocalScale({scale, scale, 1});
    }
    popping_ = !done;
}

} // namespace br
