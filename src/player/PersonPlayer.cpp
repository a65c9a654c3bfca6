#include "player/PersonPlayer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace br {

namespace {
// Seconds a person looks at a new level before the first throw.
constexpr double kFirstLook = 0.6;
// The view width the aim errors are given for.
constexpr float kReferenceWidth = 540;

PersonTuning LoadTuning(World& world) {
    std::string error;
    PersonTuning t = PersonTuning::Load(world.assetsDir(), error);
    if (!error.empty()) Log::Error("autoplayer: " + error);
    return t;
}
} // namespace

PersonPlayer::PersonPlayer(World& world, uint32_t seed, TapFn tap, std::function<bool(glm::vec2)> blocked)
    : world_(world), tuning_(LoadTuning(world)), rhythm_(tuning_, seed), sight_(world),
      choice_(tuning_, rhythm_, std::move(blocked)), tap_(std::move(tap)) {}

void PersonPlayer::StartLevel(double now) {
    nextLook_ = now;
    nextTap_ = now + kFirstLook;
    throws_ = {{"head", 0}, {"body", 0}, {"bullet", 0},    {"barrel", 0},
               {"lock", 0}, {"miss", 0}, {"aimedHead", 0}, {"aimedBody", 0}};
}

bool PersonPlayer::Step(double now) {
    if (now >= nextLook_) {
        sight_.Look();
        nextLook_ = now + tuning_.glance;
    }
    // A bullet it has reacted to is tapped at once, as quick as a burst allows.
    bool urgent = now - lastTap_ >= tuning_.burstSpacingMin && choice_.BulletWaiting(sight_, now);
    if (now < nextTap_ && !urgent) return false;
    float scale = static_cast<float>(world_.screenWidth()) / kReferenceWidth;
    std::optional<PersonAim> aim = choice_.Choose(sight_, now, scale);
    if (!aim) return false;
    lastPoint_ = aim->screen;
    Count();
    if (aim->kind == PersonAim::Kind::Head || aim->kind == PersonAim::Kind::Body) {
        const char* key = aim->kind == PersonAim::Kind::Head ? "aimedHead" : "aimedBody";
        throws_[key] = throws_[key].get<int>() + 1;
    }
    tap_(aim->screen);
    lastTap_ = now;
    nextTap_ = now + rhythm_.NextSpacing();
    return true;
}

void PersonPlayer::Count() {
    // What the finger lands on, as the report tells it.
    GameObject* first = sight_.UnderFinger(lastPoint_);
    const char* kind = "miss";
    if (first) {
        if (first->CompareTag("Head"))
            kind = "head";
        else if (first->CompareTag("Enemy") || first->CompareTag("Shield") || first->CompareTag("Box"))
            kind = "body";
        else if (first->CompareTag("Bullet"))
            kind = "bullet";
        else if (first->CompareTag("Explosive"))
            kind = "barrel";
        else if (first->CompareTag("lock"))
            kind = "lock";
    }
    throws_[kind] = throws_[kind].get<int>() + 1;
}

} // namespace br
