/*
 * Flies a bullet to a fixed point and settles the hit there by distance, not by collision. Update
 * moves it until it is near enough, then ends it and picks the victim from BulletReversed.
 * ReverseTarget only changes the aim, speed and that flag, so the same flight code carries the
 * bullet back.
 */
#include "opponents/MoveBullet.h"

#include <glm/geometric.hpp>

#include "core/NamedSound.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "player/PlayerController.h"

namespace br {

namespace {
// A bullet counts as arrived within this distance of its aim point.
constexpr float kArrival = 1.0f;
constexpr float kKnockBackSpeed = 50.0f;
constexpr float kKnockBackImpact = 50.0f;
} // namespace

void MoveBullet::Register(TypeBuilder<MoveBullet>& t) {
    t.Field("move", &MoveBullet::move);
    t.Field("targetPos", &MoveBullet::targetPos);
    t.Field("bulletSpeed", &MoveBullet::bulletSpeed);
    t.Field("revTarget", &MoveBullet::revTarget);
    t.Field("BulletReversed", &MoveBullet::BulletReversed);
    t.Field("pc", &MoveBullet::pc);
    t.Method("ReverseTarget", &MoveBullet::ReverseTarget);
}

void MoveBullet::Start() {
    pc = world().FindObjectOfType<PlayerController>();
}

void MoveBullet::Update() {
    if (!move) return;
    Transform& t = transform();
    glm::vec3 here = t.position();
    float distance = glm::distance(here, targetPos);
    if (distance > kArrival) {
        float step = bulletSpeed * time().deltaTime;
        // The step is capped so a fast bullet can't overshoot: at speed 50 a 0.1 s frame gives a
        // step of 5, and from 3 away it lands on the aim point. The arrival is then handled by the
        // next Update.
        t.SetPosition(step >= distance ? targetPos : here + (targetPos - here) / distance * step);
        t.LookAt(targetPos);
        return;
    }
    move = false;
    world().Destroy(&gameObject());
    if (!BulletReversed) {
        pc.With([](PlayerController& p) {
            p.damageCount = 2;
            p.TakeDamage();
        });
        return;
    }
    HitShooter();
}

void MoveBullet::HitShooter() {
    GameObject* chest = revTarget.Get();
    EnemyController* e = chest ? chest->GetComponentInParent<EnemyController>() : nullptr;
    // A shooter switched off after an earlier death is no longer there to hit.
    if (!e || !e->gameObject().activeInHierarchy()) return;
    // Tested before the health is zeroed, so a shooter already dead falls again without the sound.
    if (e->totalHealth > 0) PlayNamedSound("HeadHit");
    e->totalHealth = 0;
    e->ActiveRagdoll(chest, kKnockBackImpact);
    if (EnemyCountChecker* group = EnemyCountChecker::GroupOf(e->gameObject()))
        group->RemoveEnemy(e->gameObject(), KillPath::Bullet, pc.Get());
}

void MoveBullet::ReverseTarget() {
    // With the chest gone the old aim point stays, but the bullet still counts as reversed, so its
    // arrival doesn't hurt the player.
    if (GameObject* chest = revTarget.Get()) targetPos = chest->transform().position();
    bulletSpeed = kKnockBackSpeed;
    BulletReversed = true;
}

} // namespace br
