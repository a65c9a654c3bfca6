#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace br {

class Collider;
class EnemyController;
class PlayerController;
class Rigidbody;
class SphereCollider;

// The thrown knife: flies straight at its target every frame and, once close, resolves the hit by
// the target's tag (enemy body or head, civilian, bullet, shield, crate, barrel, lock, marker).
// Bomb knives of the bonus levels also blast what lies around an untagged point. A knife whose
// target is destroyed or hidden in flight flies on to where the target was last seen and
// removes itself there, so it never flies for ever.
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
