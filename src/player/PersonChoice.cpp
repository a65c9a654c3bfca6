/*
 * Turns what is currently seen into one tap point by trying bullets, barrels, enemies and the lock
 * in that order, taking the first that yields a point. Every candidate point gets a random error
 * and is checked against buttons and civilians before it is accepted. Two memories carry over
 * between calls: what was tapped at lately, and when each bullet counts as reacted to. Random
 * draws come from the shared rhythm generator, so changing their number or order changes the later
 * taps of a seeded run.
 */
#include "player/PersonChoice.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine/GameObject.h"
#include "player/PersonRhythm.h"
#include "player/PersonSight.h"
#include "player/PersonTuning.h"

namespace br {

namespace {
// Tries at a tap point before a person gives up on a target for this tap.
constexpr int kPlaceTries = 4;
// A bullet or barrel already tapped at is left alone this long (its knife is on the way).
constexpr double kKnifeOnTheWay = 0.8;
// An enemy tapped at this recently is passed over when another one needs a knife.
constexpr double kJustTapped = 0.5;
} // namespace

// Tuning and rhythm are kept by reference and have to outlive this object.
PersonChoice::PersonChoice(const PersonTuning& tuning, PersonRhythm& rhythm,
                           std::function<bool(glm::vec2)> blocked)
    : tuning_(tuning), rhythm_(rhythm), blocked_(std::move(blocked)) {}

bool PersonChoice::TappedLately(const GameObject* o, double now, double within) const {
    return std::any_of(tapped_.begin(), tapped_.end(),
                       [&](const Moment& m) { return m.object.Get() == o && now - m.at < within; });
}

void PersonChoice::Remember(const Ref<GameObject>& o, double now) {
    // The five seconds must stay longer than the longest window asked of TappedLately, now 0.8 s,
    // or a recent tap would be forgotten too early.
    std::erase_if(tapped_, [&](const Moment& m) { return !m.object || now - m.at > 5; });
    tapped_.push_back({o, now});
}

// Stores the moment the reaction is complete, not the first sighting, so later calls get the same
// answer instead of a new draw. With bounds of 0.2 and 0.4 s and a draw of 0.5, a bullet first
// asked about at 10.0 is ready at 10.3.
double PersonChoice::ReactionAt(const Ref<GameObject>& bullet, double now) {
    std::erase_if(bulletSeen_, [](const Moment& m) { return !m.object; });
    for (const Moment& m : bulletSeen_)
        if (m.object.Get() == bullet.Get()) return m.at;
    double at = now + tuning_.reactionMin + (tuning_.reactionMax - tuning_.reactionMin) * rhythm_.Chance();
    bulletSeen_.push_back({bullet, at});
    return at;
}

// Each try draws a fresh error for x and y around the same aim point. A point with nothing under
// it is accepted, which is how a throw can miss.
std::optional<glm::vec2> PersonChoice::Place(const PersonSight& sight, glm::vec2 at, double error) {
    for (int i = 0; i < kPlaceTries; ++i) {
        glm::vec2 p = at + glm::vec2(static_cast<float>(rhythm_.Normal(error)),
                                     static_cast<float>(rhythm_.Normal(error)));
        if (blocked_(p)) continue;
        GameObject* first = sight.UnderFinger(p);
        if (first && PersonSight::IsCivilian(*first)) continue;
        return p;
    }
    return std::nullopt;
}

// Asking also starts the reaction clock of a bullet not met before, so this is not a pure query.
bool PersonChoice::BulletWaiting(const PersonSight& sight, double now) {
    for (const SeenThing& b : sight.bullets)
        if (!TappedLately(b.object.Get(), now, kKnifeOnTheWay) && now >= ReactionAt(b.object, now))
            return true;
    return false;
}

std::optional<PersonAim> PersonChoice::Bullet(const PersonSight& sight, double now, float scale) {
    const SeenThing* nearest = nullptr;
    for (const SeenThing& b : sight.bullets) {
        if (TappedLately(b.object.Get(), now, kKnifeOnTheWay) || now < ReactionAt(b.object, now)) continue;
        if (!nearest || b.distance < nearest->distance) nearest = &b;
    }
    if (!nearest) return std::nullopt;
    // Only the nearest bullet is tried; if no point fits, the choice moves on to the barrels.
    auto p = Place(sight, nearest->screen, tuning_.bulletAimError * scale);
    if (!p) return std::nullopt;
    return PersonAim{PersonAim::Kind::Bullet, *p, nearest->object};
}

std::optional<PersonAim> PersonChoice::Barrel(const PersonSight& sight, double now, float scale) {
    for (const SeenThing& barrel : sight.barrels) {
        if (TappedLately(barrel.object.Get(), now, kKnifeOnTheWay)) continue;
        int beside = 0;
        // Counts living enemies that are both within reach of the player and close to the barrel.
        // The first barrel in sight order with a large enough group wins, not the nearest.
        for (const SeenBody& b : sight.bodies)
            if (!b.civilian && !b.dead && b.distance <= tuning_.reach &&
                glm::distance(b.position, barrel.world) <= tuning_.barrelBeside)
                ++beside;
        if (beside < tuning_.barrelGroup) continue;
        if (auto p = Place(sight, barrel.screen, tuning_.aimError * scale))
            return PersonAim{PersonAim::Kind::Barrel, *p, barrel.object};
    }
    return std::nullopt;
}

std::optional<PersonAim> PersonChoice::Enemy(const PersonSight& sight, double now, float scale) {
    std::vector<const SeenBody*> order;
    for (const SeenBody& b : sight.bodies)
        if (!b.civilian && !b.dead && b.distance <= tuning_.reach) order.push_back(&b);
    auto rank = [&](const SeenBody* b) {
        // Lower first: standing before lying, closing in before still, then not just tapped at.
        return (b->down ? 4 : 0) + (b->closing ? 0 : 2) +
               (TappedLately(b->root.Get(), now, kJustTapped) ? 1 : 0);
    };
    std::stable_sort(order.begin(), order.end(), [&](const SeenBody* a, const SeenBody* b) {
        int ra = rank(a), rb = rank(b);
        return ra != rb ? ra < rb : a->distance < b->distance;
    });
    for (const SeenBody* b : order) {
        // With only heads or only parts showing, the choice is forced and no chance is drawn.
        bool head = !b->heads.empty() && (b->parts.empty() || rhythm_.Chance() < tuning_.headShare);
        // The chosen pool must not be empty. The sight adds a body only together with a head or a
        // part, which guarantees it.
        const std::vector<SeenThing>& pool = head ? b->heads : b->parts;
        // The middle of what shows of the body (a person aims at the trunk, not a hand).
        const SeenThing* pick = &pool.front();
        glm::vec2 centre(0);
        for (const SeenThing& s : pool)
            centre += s.screen;
        centre /= static_cast<float>(pool.size());
        // The mean may fall in a gap between parts, so the part nearest to it is taken. For parts
        // at x 100, 110 and 180 on one line the mean is 130, and the one at 110 is picked.
        for (const SeenThing& s : pool)
            if (glm::distance(s.screen, centre) < glm::distance(pick->screen, centre)) pick = &s;
        if (auto p = Place(sight, pick->screen, tuning_.aimError * scale)) {
            // The whole body is remembered, not the part, so the just-tapped rank applies
            // whichever part is aimed at next.
            Remember(b->root, now);
            return PersonAim{head ? PersonAim::Kind::Head : PersonAim::Kind::Body, *p, b->root};
        }
    }
    return std::nullopt;
}

std::optional<PersonAim> PersonChoice::Lock(const PersonSight& sight, double now, float scale) {
    // One living enemy within reach is enough to leave the lock alone, even if no tap point was
    // found for that enemy.
    for (const SeenBody& b : sight.bodies)
        if (!b.civilian && !b.dead && b.distance <= tuning_.reach) return std::nullopt;
    for (const SeenThing& lock : sight.locks) {
        if (lock.distance > tuning_.lockReach || TappedLately(lock.object.Get(), now, kKnifeOnTheWay))
            continue;
        if (auto p = Place(sight, lock.screen, tuning_.aimError * scale))
            return PersonAim{PersonAim::Kind::Lock, *p, lock.object};
    }
    return std::nullopt;
}

std::optional<PersonAim> PersonChoice::Choose(const PersonSight& sight, double now, float viewScale) {
    std::optional<PersonAim> aim = Bullet(sight, now, viewScale);
    if (!aim) aim = Barrel(sight, now, viewScale);
    if (!aim) aim = Enemy(sight, now, viewScale);
    if (!aim) aim = Lock(sight, now, viewScale);
    // Enemy has already recorded its own target, so only the other kinds are recorded here.
    if (aim && aim->kind != PersonAim::Kind::Head && aim->kind != PersonAim::Kind::Body)
        Remember(aim->meant, now);
    return aim;
}

} // namespace br
