#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class Collider;
class EnemyController;
class PlayerController;
class Rigidbody;
class SphereCollider;

// The thrown knife: flies straight at its target every frame and, once close, resolves the hit by
// the target's tag (enemy body or head, civilian, bullet, shield, crate, barrel, lock, marker).
// Bomb knives of the bonus levels also blast what lies around an untagged point. A knife whose
// target is destroyed or hidden in flight flies on to where the target was last seen and
// removes itself there, so it never flies for ever. A knife that stays (in a body part, a shield
// plate or crate panel, the lock, a wall behind a marker, the ground) is set into the surface
// where its line meets it and held by what it hit from then on.
class MoveToObject : public Component {
public:
    // Flight speed, metres per second (5 more towards a marker).
    float KnifeSpeed = 30;
    // The trail, removed on arrival.
    Ref<GameObject> TrailEffect;
    // The explosion, shown by bomb hits and blasts.
    Ref<GameObject> BombEffect;
    // The models by knife number; 9, 10 and 11 are the bonus bombs. Only the one in use is shown.
    std::vector<Ref<GameObject>> knifes;
    // The stored knife number read when the last knife was made (shared by all knives).
    static inline int lastUnlockedIndex = 0;
    // What the knife flies at.
    Ref<GameObject> target;
    // The target is a marker point: faster flight, and knife and marker go on arrival.
    bool DummyTarget = false;
    // Flying; cleared on arrival.
    bool Throw = false;
    // This knife is a bonus bomb (set when it is made).
    bool isbomb = false;
    // The bomb's enlarged collider, on from the making of a bomb to its arrival.
    Ref<SphereCollider> bomb_col;
    // Radius given to bomb_col on bomb levels.
    float radius = 1;
    // Seconds of flight after which a knife that has not arrived removes itself.
    float maxFlightTime = 5;
    // Metres from the knife's origin (its guard) back to the surface it sticks in: the rest of
    // the blade is in.
    float surfaceOffset = 0.16f;
    // A solid collider, off until the knife lays down, so a fallen knife lies on the ground.
    Ref<Collider> layDownCollider;

    // Data: the fields above; the delayed steps are bindable by name.
    static void Register(TypeBuilder<MoveToObject>& t);
    // Shows the held knife's model, or the level's bomb when the bonus bomb was taken.
    void Awake() override;
    // Takes its body, its collider and the player.
    void Start() override;
    // Flies while Throw is set; resolves the hit on arrival.
    void Update() override;
    // A civilian brushed in flight: its kind becomes the last civilian hit, with a log line.
    void OnTriggerEnter(Collider& other) override;

private:
    void Arrive();
    // Where the knife meets what it arrives at, along its line: the entry point of the target's
    // collider (its centre if the line misses), or the marker or ground point itself. Returns
    // what holds the knife there: the target, a marker's surface, or null for a marker on nothing.
    GameObject* SurfaceOf(GameObject& t, glm::vec3& point, glm::vec3& direction) const;
    // Sets the knife into the surface at `point` along `direction` and hangs it on `onto`.
    void Stick(GameObject& onto, const glm::vec3& point, const glm::vec3& direction);
    void HitEnemy(GameObject& hit);
    void HitRefugee(GameObject& hit);
    void HitShield(GameObject& hit);
    void HitBox(GameObject& hit);
    void HitExplosive(GameObject& hit);
    void HitLock();
    void BombBlast();
    void Sweep(float sweepRadius, bool bombBlast);
    void PlayHitClip(bool head);
    void ShowBombEffect();
    void Remove();
    void LayDownKnife();
    void LayDownKnifee();
    void DeActiveBomb();
    void DoFalse();

    bool HealthReduced = false;
    Ref<Rigidbody> rb;
    Ref<SphereCollider> col;
    Ref<PlayerController> pc;
    int temp_bomb = -1;
    glm::vec3 lastTargetPosition{0};
    bool hasTargetPosition = false;
    float flightTime = 0;
};

} // namespace br
