#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"

namespace br {

template <class T> class TypeBuilder;

class PlayerController;
class RagdollHelper;
class RayCaster;

// An opponent: dormant until its stop wakes it, then it walks up to where the player stood and
// attacks, or, with a bullet spawn point, stays put and shoots. A knife knocks it down as a
// ragdoll that gets up 2 s later while it has health; at zero health it collapses for good,
// blinks and is switched off 3 s later. Its object is a direct child of its encounter group.
class EnemyController : public Component {
public:
    // Walking speed, metres per second.
    float EnemySpeed = 1.0f;
    // The ragdoll bodies in the order of docs/conventions.md: 0 the hips (pushed up by a knife),
    // 10 the chest (where this enemy's knocked-back bullets fly). Each has a collider.
    std::vector<Ref<Rigidbody>> ragdolls;
    // Never walks; set when it starts if it has a bullet spawn point.
    bool IdleEnemy = false;
    // Heading for `pos`.
    bool Walking = false;
    // True from the start until the first knock-down, false ever after.
    bool useAnim = false;
    // Hit points; at or below 0 the enemy is dead. Kill paths lower and read it directly.
    float totalHealth = 100;
    // Taken by a knife on a body part.
    float healthReduceOnBodyHit = 25;
    // Taken by a knife on the head: a full-health enemy dies of one.
    float healthReduceOnHeadHit = 100;
    // The body; its material's main texture and colour are changed.
    Ref<SkinnedMeshRenderer> bodyMesh;
    // Put back on the body when the enemy gets up.
    TexturePtr defaultTexture;
    // Put on the body by a knife hit.
    TexturePtr hitTexture;
    // The get-up blender of this character.
    Ref<RagdollHelper> helper;
    // Its own animator, taken when it starts.
    Ref<Animator> AC;
    // Hand weapons; one drawn at random is shown.
    std::vector<Ref<GameObject>> weapons;
    // Played once at death.
    Ref<ParticleSystem> DeathParticleSystem;
    // Moved to the hit body and played on a hit that leaves health.
    Ref<ParticleSystem> HitParticleSystem;
    // The bullet template this enemy fires.
    Ref<GameObject> Bullet;
    // The muzzle; having one makes the enemy a shooter.
    Ref<GameObject> BulletSpawnPoint;
    // A carried shield, destroyed at death while it still hangs on the enemy.
    Ref<GameObject> Shield;
    // The death particles have been played.
    bool DeathEffectPlayed = false;
    // The tap targeting, found when it starts; switched off once it attacks.
    Ref<RayCaster> rc;
    // The node aimed at last: the player on activation, the camera on each shot.
    Ref<GameObject> PlayerPos;
    // Where it walks to and looks at.
    glm::vec3 pos{0};
    // Shows the aiming hint when it starts.
    bool islevelFirstEnemy = false;
    // The aiming hint.
    Ref<GameObject> crossHair;
    // Its own rigid body, if any; nothing reads it.
    Ref<Rigidbody> rb;
    // The player, found when it starts; damaged by the attack.
    Ref<PlayerController> pc;
    // The one-time death handling has run.
    bool temp = false;
    // Ends the blink at its next cycle.
    bool temp2 = false;
    // Turns to face `pos` every frame.
    bool startLooking = false;
    // The hit clip played last, so the next one differs.
    int lastRandomIndex = -1;
    // Half period of the blink, seconds.
    float blinkInterval = 0.15f;
    // Kept for the scene; nothing reads it.
    float duration = 0;
    // The death blink's two body colours.
    Color startColor;
    Color endColor;

    static void Register(TypeBuilder<EnemyController>& t);
    // Shows one weapon, makes the bodies kinematic and finds the player and the targeting.
    void Start() override;
    // Walking, attacking and facing; from the first frame at zero health, the death handling.
    void Update() override;

    // Wakes the enemy: it heads for where the player stands (at its own height) and looks there.
    // A shooter checks 0.1 s later whether it should shoot (only if it lies down then).
    void InitEnemyPos();
    // Knocks the enemy down: animation off, every body live and pushed away from where it faces
    // (an impulse of `impact` on the body `t`, or a force on all when `t` is null). With health
    // left it gets up again 2 s later; at zero health the death particles play once and a
    // carried shield still on it is destroyed.
    void ActiveRagdoll(GameObject* t, float impact);
    // Every ragdoll body kinematic.
    void DisabelRagdoll();
    // The attack animation's hit: the player takes damage.
    void DamagePlayer();
    // The shot animation's moment: one bullet at the camera (shooters only); checks again in 10 s.
    void ShootBullet();
    // Lets the ragdoll go (if not already) and schedules its own Up in 2 s; earlier ones stay.
    void GetUp();
    // Clip event: walks again.
    void ResetToWalking();
    // Clip event: one hit clip, never the same one twice in a row while there are two or more.
    void PlayRandomClip();
    // One heavy haptic pulse while vibration is on.
    void playVibrationLight();

private:
    void CallingFun();
    void Up();
    Co Blink();
    Co DelayShootBullet(float delay);
    void SetBool(const char* name, bool value);
    void PlayDeathClip();
};

} // namespace br
