/*
 * Takes an opponent through walking, attacking or shooting, knock-down and death. InitEnemyPos
 * sets the goal, and Update moves towards it and watches the health. ActiveRagdoll, which Update
 * itself calls at zero health, either hands over to GetUp and the delayed Up or plays the death
 * effects. For shooters, ShootBullet clears the IsShoot flag and starts DelayShootBullet, which
 * may set it again. The flags temp and temp2 limit the death handling to one run and end the
 * blink.
 */
#include "opponents/EnemyController.h"

#include <cstdint>
#include <glm/geometric.hpp>

#include "audio/AudioManager.h"
#include "audio/HeavyImpact.h"
#include "core/NamedSound.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/KnockDown.h"
#include "opponents/MoveBullet.h"
#include "opponents/RagdollHelper.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/TextureCodec.h"
#include "player/PlayerController.h"
#include "player/RayCaster.h"

namespace br {

namespace {
// Where the knocked-back bullets of a shooter fly: its chest.
constexpr size_t kKnockBackBody = 10;
// Height of a shot's aim point, whatever the camera's height.
constexpr float kAimHeight = 2.52f;

// Steps along the straight line to the target and returns the target itself once it is within one
// step, so it does not overshoot: from 0 to 10 with a step of 4 it gives 4, 8, 10. The zero test
// prevents a division by zero when maxStep is negative.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    glm::vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxStep || len == 0) return to;
    return from + d / len * maxStep;
}
} // namespace

void EnemyController::Register(TypeBuilder<EnemyController>& t) {
    t.Field("EnemySpeed", &EnemyController::EnemySpeed);
    t.Field("ragdolls", &EnemyController::ragdolls);
    t.Field("IdleEnemy", &EnemyController::IdleEnemy);
    t.Field("Walking", &EnemyController::Walking);
    t.Field("useAnim", &EnemyController::useAnim);
    t.Field("totalHealth", &EnemyController::totalHealth);
    t.Field("healthReduceOnBodyHit", &EnemyController::healthReduceOnBodyHit);
    t.Field("healthReduceOnHeadHit", &EnemyController::healthReduceOnHeadHit);
    t.Field("bodyMesh", &EnemyController::bodyMesh);
    t.Field("defaultTexture", &EnemyController::defaultTexture);
    t.Field("hitTexture", &EnemyController::hitTexture);
    t.Field("helper", &EnemyController::helper);
    t.Field("AC", &EnemyController::AC);
    t.Field("weapons", &EnemyController::weapons);
    t.Field("DeathParticleSystem", &EnemyController::DeathParticleSystem);
    t.Field("HitParticleSystem", &EnemyController::HitParticleSystem);
    t.Field("Bullet", &EnemyController::Bullet);
    t.Field("BulletSpawnPoint", &EnemyController::BulletSpawnPoint);
    t.Field("Shield", &EnemyController::Shield);
    t.Field("DeathEffectPlayed", &EnemyController::DeathEffectPlayed);
    t.Field("rc", &EnemyController::rc);
    t.Field("PlayerPos", &EnemyController::PlayerPos);
    t.Field("pos", &EnemyController::pos);
    t.Field("islevelFirstEnemy", &EnemyController::islevelFirstEnemy);
    t.Field("crossHair", &EnemyController::crossHair);
    t.Field("rb", &EnemyController::rb);
    t.Field("pc", &EnemyController::pc);
    t.Field("temp", &EnemyController::temp);
    t.Field("temp2", &EnemyController::temp2);
    t.Field("startLooking", &EnemyController::startLooking);
    t.Field("lastRandomIndex", &EnemyController::lastRandomIndex);
    t.Field("blinkInterval", &EnemyController::blinkInterval);
    t.Field("duration", &EnemyController::duration);
    t.Field("startColor", &EnemyController::startColor);
    t.Field("endColor", &EnemyController::endColor);
    t.Method("InitEnemyPos", &EnemyController::InitEnemyPos);
    t.Method("ActiveRagdoll", &EnemyController::ActiveRagdoll);
    t.Method("DisabelRagdoll", &EnemyController::DisabelRagdoll);
    t.Method("DamagePlayer", &EnemyController::DamagePlayer);
    t.Method("ShootBullet", &EnemyController::ShootBullet);
    t.Method("GetUp", &EnemyController::GetUp);
    t.Method("ResetToWalking", &EnemyController::ResetToWalking);
    t.Method("PlayRandomClip", &EnemyController::PlayRandomClip);
    t.Method("playVibrationLight", &EnemyController::playVibrationLight);
    // CallingFun and Up are private but still registered, because Invoke calls them by these
    // names.
    t.Method("CallingFun", &EnemyController::CallingFun);
    t.Method("Up", &EnemyController::Up);
}

void EnemyController::Start() {
    // A muzzle forces this on. Without one the loaded value stays, so data can also make an enemy
    // that neither walks nor shoots.
    if (BulletSpawnPoint) IdleEnemy = true;
    AC = gameObject().GetComponent<Animator>();
    rb = gameObject().GetComponent<Rigidbody>();
    rc = world().FindObjectOfType<RayCaster>();
    // Kinematic bodies are not moved by forces, so the ragdoll stays out of play until a
    // knock-down.
    DisabelRagdoll();
    pc = world().FindObjectOfType<PlayerController>();
    useAnim = true;
    for (const Ref<GameObject>& w : weapons)
        w.Call(&GameObject::SetActive, false);
    // All weapons were hidden just above, so one at most ends up shown. The size is the excluded
    // upper bound: three weapons draw 0, 1 or 2.
    if (!weapons.empty())
        weapons[static_cast<size_t>(Random::Range(0, static_cast<int>(weapons.size())))].Call(
            &GameObject::SetActive, true);
    DeathEffectPlayed = false;
    if (islevelFirstEnemy) crossHair.Call(&GameObject::SetActive, true);
    temp = false;
    temp2 = false;
    startLooking = false;
}

void EnemyController::SetBool(const char* name, bool value) {
    AC.Call(&Animator::SetBool, std::string(name), value);
}

void EnemyController::InitEnemyPos() {
    if (PlayerController* p = pc.Get()) {
        PlayerPos = &p->gameObject();
        glm::vec3 player = p->transform().position();
        // Only x and z come from the player: with the player at (4, 0, 9) and the enemy at height
        // 1 the goal is (4, 1, 9). It is a snapshot, so later movement of the player does not
        // change it.
        pos = {player.x, transform().position().y, player.z};
    }
    Walking = true;
    startLooking = true;
    PlayNamedSound("StartMovement");
    StartCoroutine(DelayShootBullet(0.1f));
}

void EnemyController::Update() {
    // IdleEnemy wins over Walking, so a shooter woken by InitEnemyPos stays where it is.
    if (!Walking || IdleEnemy) {
        SetBool("IsWalk", false);
    } else if (glm::distance(transform().position(), pos) >= 0.3f) {
        SetBool("IsWalk", true);
        // Scaling by the frame time keeps the speed independent of the frame rate: at speed 2, a
        // 0.02 s frame moves 0.04.
        transform().SetPosition(MoveTowards(transform().position(), pos, EnemySpeed * time().deltaTime));
    } else {
        // In reach of the player: the attack plays out and no more knives can stop it.
        rc.With([](RayCaster& r) { r.StopThrow = true; });
        SetBool("IsAttack", true);
    }
    // ShootBullet overwrites pos with its aim point, so a shooter turns towards that from then on.
    if (startLooking) transform().LookAt(pos);
    // Health is polled here, so code that lowers it need not start the death handling itself.
    if (totalHealth > 0) return;

    Walking = false;
    // Repeated on each update while the enemy is dead, with no backward push since the impact is
    // 0. DeathEffectPlayed and temp keep the one-time effects from repeating.
    ActiveRagdoll(nullptr, 0);
    if (temp) return;
    PlayDeathClip();
    StartCoroutine(Blink());
    Invoke("CallingFun", 3.0f);
    temp = true;
    playVibrationLight();
}

void EnemyController::PlayDeathClip() {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) return;
    // Seeded from the game's own clock, so a headless run with the same inputs stays the same.
    auto ticks = static_cast<uint64_t>(time().realtimeSinceStartup * 1e7);
    // Keeps the low 32 bits of the tick count: at 500 s, 5,000,000,000 becomes 705,032,704. The
    // seeding comes before the empty check, so it affects later draws even when no clip plays.
    Random::InitState(static_cast<uint32_t>(ticks & 0xFFFFFFFFu));
    if (audio->deathhit.empty()) return;
    audio->PlayOneShotSound(
        audio->deathhit[static_cast<size_t>(Random::Range(0, static_cast<int>(audio->deathhit.size())))]);
}

void EnemyController::ActiveRagdoll(GameObject* t, float impact) {
    AC.Call(&Component::SetEnabled, false);
    Walking = false;
    useAnim = false;
    // The push is opposite to the facing: an enemy facing +z hit with impact 5 gets (0, 0, -5). If
    // no body comes back, the hit particles stay where they were.
    if (Rigidbody* body = KnockDown(ragdolls, t, -transform().forward() * impact))
        HitParticleSystem.With(
            [&](ParticleSystem& ps) { ps.transform().SetPosition(body->transform().position()); });
    // A hit must lower totalHealth before calling this method, because this test chooses between
    // getting up and dying.
    if (totalHealth > 0) {
        HitParticleSystem.Call(&ParticleSystem::Play);
        GetUp();
        return;
    }
    if (!DeathEffectPlayed) {
        DeathEffectPlayed = true;
        DeathParticleSystem.Call(&ParticleSystem::Play);
    }
    // A shield without a parent no longer hangs on the enemy and is left in the world.
    if (GameObject* s = Shield.Get(); s && s->transform().parent()) world().Destroy(s);
}

void EnemyController::DisabelRagdoll() {
    for (const Ref<Rigidbody>& b : ragdolls)
        b.Call(&Rigidbody::SetIsKinematic, true);
}

void EnemyController::GetUp() {
    helper.With([](RagdollHelper& h) {
        // A hit on an enemy that is already down does not start the ragdoll again.
        if (!h.ragdolled()) h.SetRagdolled(true);
    });
    Invoke("Up", 2.0f);
}

void EnemyController::Up() {
    helper.With([](RagdollHelper& h) {
        // Several Up calls can be pending after repeated hits; those that find the ragdoll already
        // ended leave it alone.
        if (h.ragdolled()) h.SetRagdolled(false);
    });
    if (defaultTexture)
        bodyMesh.With([&](SkinnedMeshRenderer& body) { body.material()->mainTexture = defaultTexture; });
}

void EnemyController::CallingFun() {
    temp2 = true;
    gameObject().SetActive(false);
}

void EnemyController::DamagePlayer() {
    pc.Call(&PlayerController::TakeDamage);
}

void EnemyController::ResetToWalking() {
    Walking = true;
}

Co EnemyController::Blink() {
    // The flag is tested once per full cycle, every 0.3 s at the default interval, so a cycle that
    // runs on finishes with endColor.
    while (!temp2) {
        bodyMesh.With([&](SkinnedMeshRenderer& body) { body.material()->color = startColor; });
        co_await Wait(blinkInterval);
        bodyMesh.With([&](SkinnedMeshRenderer& body) { body.material()->color = endColor; });
        co_await Wait(blinkInterval);
    }
}

void EnemyController::ShootBullet() {
    GameObject* muzzle = BulletSpawnPoint.Get();
    // Without a muzzle there is no sound, no bullet and no later check.
    if (!muzzle) return;
    PlayNamedSound("GunShot");
    GameObject* shot = Bullet ? world().Instantiate(Bullet.Get(), muzzle->transform().position(),
                                                    muzzle->transform().rotation())
                              : nullptr;
    // A camera at (1, 5, -8) gives the aim point (1, 2.52, -8). Without a camera the previous pos
    // is used.
    if (Camera* cam = Camera::main(world())) {
        PlayerPos = &cam->gameObject();
        glm::vec3 c = cam->transform().position();
        pos = {c.x, kAimHeight, c.z};
    }
    if (MoveBullet* b = shot ? shot->GetComponent<MoveBullet>() : nullptr) {
        b->move = true;
        b->targetPos = pos;
        // Index 10 needs at least 11 bodies; with fewer, or an empty entry, the bullet gets no
        // return target.
        b->revTarget = ragdolls.size() > kKnockBackBody && ragdolls[kKnockBackBody]
                           ? &ragdolls[kKnockBackBody]->gameObject()
                           : nullptr;
    }
    if (shot)
        if (EnemyCountChecker* group = EnemyCountChecker::GroupOf(gameObject()))
            group->bullets.emplace_back(shot);
    SetBool("IsShoot", false);
    StartCoroutine(DelayShootBullet(10.0f));
}

Co EnemyController::DelayShootBullet(float delay) {
    // The conditions are read after the wait, so a shooter knocked down in the meantime counts as
    // lying down.
    co_await Wait(delay);
    // Only a shooter that lies down or is getting up aims again; a standing one waits for its
    // animation to set it off.
    if (helper && helper->ragdolled() && BulletSpawnPoint) SetBool("IsShoot", true);
}

void EnemyController::PlayRandomClip() {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio || audio->hitsounds.empty()) return;
    int n = static_cast<int>(audio->hitsounds.size());
    int index = Random::Range(0, n);
    // Draws again until the index differs from the last one. The n > 1 test stops a single clip
    // from looping forever, and the initial -1 lets the first draw through.
    while (n > 1 && index == lastRandomIndex)
        index = Random::Range(0, n);
    lastRandomIndex = index;
    audio->PlayOneShotSound(audio->hitsounds[static_cast<size_t>(index)]);
}

void EnemyController::playVibrationLight() {
    PlayHeavyImpact();
}

} // namespace br
