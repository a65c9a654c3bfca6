#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "platform/engine/Ref.h"

namespace br {

class GameObject;
class PersonRhythm;
class PersonSight;
struct PersonTuning;

// Where a person's next tap goes and what it was meant for.
struct PersonAim {
    enum class Kind { Bullet, Barrel, Head, Body, Lock };
    Kind kind = Kind::Body;
    glm::vec2 screen{0}; // the tap point, aim error included
    Ref<GameObject> meant;
};

// How a person picks a target from what it sees: an incoming bullet once it has reacted to it, a
// barrel with a group beside it, else the enemy that matters most (standing before lying, closing
// in before standing still, nearest first), at the head or the body as a coin falls, else the
// lock. The tap lands off the aim point by a normal error, so some throws miss; a point where a
// civilian is the first thing under the finger is never tapped.
class PersonChoice {
public:
    // `blocked(screen)`: a button or the screen's edge is there.
    PersonChoice(const PersonTuning& tuning, PersonRhythm& rhythm, std::function<bool(glm::vec2)> blocked);

    // `viewScale`: the view's width over 540 pixels (aim errors grow with the view).
    std::optional<PersonAim> Choose(const PersonSight& sight, double now, float viewScale);
    // A bullet has been reacted to (seen long enough) and not yet tapped at.
    bool BulletWaiting(const PersonSight& sight, double now);

private:
    std::optional<PersonAim> Bullet(const PersonSight& sight, double now, float scale);
    std::optional<PersonAim> Barrel(const PersonSight& sight, double now, float scale);
    std::optional<PersonAim> Enemy(const PersonSight& sight, double now, float scale);
    std::optional<PersonAim> Lock(const PersonSight& sight, double now, float scale);
    // The aim point plus the tap's error, where a tap may go; nullopt when every try lands on a
    // civilian or a button.
    std::optional<glm::vec2> Place(const PersonSight& sight, glm::vec2 at, double error);
    bool TappedLately(const GameObject* o, double now, double within) const;
    void Remember(const Ref<GameObject>& o, double now);
    // When the person will have reacted to the bullet (drawn when first asked).
    double ReactionAt(const Ref<GameObject>& bullet, double now);

    const PersonTuning& tuning_;
    PersonRhythm& rhythm_;
    std::function<bool(glm::vec2)> blocked_;
    struct Moment {
        Ref<GameObject> object;
        double at = 0;
    };
    std::vector<Moment> tapped_;     // what it tapped at, and when
    std::vector<Moment> bulletSeen_; // when it first saw each bullet coming, plus its reaction
};

} // namespace br
