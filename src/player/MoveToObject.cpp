/*
 * Flies a knife or bomb to its target and resolves the hit by the target's tag. Awake picks the
 * model and decides whether this is a bomb, Start takes the body, collider and player, and Update
 * moves the object while Throw is set. Within arrival range Update hands over to Arrive, which
 * works out the entry point, lets the matching Hit method act and, where the knife is to stay,
 * sets it in with Stick. Blasts go through Sweep, shared by BombBlast and HitExplosive. Start must
 * have run before a hit can resolve, because the handlers use rb.
 */
#include "player/MoveToObject.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/NamedSound.h"
#include "opponents/BreakEffect.h"
#include "opponents/CageManager.h"
#include "opponents/CivilianType.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/MoveBullet.h"
#include "opponents/RefugeeController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/motion/TweenAnimation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "player/KillFeedback.h"
#include "player/PlayerController.h"
#include "rewards/PlayerCurrentWeapon.h"

namespace br {

namespace {
// Arrival is judged 1.3 m short of the target's origin; SurfaceOf then casts over the stretch that
// is left to find where the knife goes in.
constexpr float kArrivalDistance = 1.3f;
constexpr float kBombBlastDistance = 1.5f;
constexpr float kMarkerExtraSpeed = 5;
constexpr float kBombBlastRadius = 5;
constexpr float kBarrelBlastRadius = 7;
constexpr float kPieceRadius = 2;
constexpr float kPieceForce = 500;
constexpr float kShieldFalloff = 7;
constexpr float kCrateFalloff = 5;
constexpr float kImpactAlive = 50;
constexpr float kImpactKilled = 150;
constexpr float kImpactBlast = 60;
constexpr float kImpactCivilian = 50;
constexpr float kBombDamage = 100;
constexpr float kUpwardImpulse = 60;
constexpr float kLayDownDelay = 1;
constexpr float kLayDownOffDelay = 3;
constexpr float kBombRemoveDelay = 1;

Rigidbody* OwnBody(Collider& c) {
    return c.gameObject().GetComponent<Rigidbody>();
}

// A null parent matches nothing, so a panel without a crate above it is not pushed by HitBox.
bool ParentIs(const Collider& c, const GameObject* parent) {
    Transform* p = c.gameObject().transform().parent();
    return parent && p && &p->gameObject() == parent;
}
} // namespace

void MoveToObject::Register(TypeBuilder<MoveToObject>& t) {
    t.Field("KnifeSpeed", &MoveToObject::KnifeSpeed);
    t.Field("TrailEffect", &MoveToObject::TrailEffect);
    t.Field("BombEffect", &MoveToObject::BombEffect);
    t.Field("knifes", &MoveToObject::knifes);
    t.Static("lastUnlockedIndex", &MoveToObject::lastUnlockedIndex);
    t.Field("target", &MoveToObject::target);
    t.Field("DummyTarget", &MoveToObject::DummyTarget);
    t.Field("Throw", &MoveToObject::Throw);
    t.Field("isbomb", &MoveToObject::isbomb);
    t.Field("bomb_col", &MoveToObject::bomb_col);
    t.Field("radius", &MoveToObject::radius);
    t.Field("maxFlightTime", &MoveToObject::maxFlightTime);
    t.Field("surfaceOffset", &MoveToObject::surfaceOffset);
    t.Field("layDownCollider", &MoveToObject::layDownCollider);
    // The strings given to Invoke in this class are these names, so renaming a delayed step means
    // changing both places.
    t.Method("LayDownKnife", &MoveToObject::LayDownKnife);
    t.Method("LayDownKnifee", &MoveToObject::LayDownKnifee);
    t.Method("DeActiveBomb", &MoveToObject::DeActiveBomb);
    t.Method("DoFalse", &MoveToObject::DoFalse);
}

void MoveToObject::Awake() {
    lastUnlockedIndex = PlayerPrefs::GetInt("currentknife", 0);
    GameManager* gm = GameManager::Instance.Get();
    // Without a GameManager, or outside a bonus level, the index is -1 and the knife branch below
    // is taken. A bomb index past the end of knifes falls through to it too.
    int bomb = gm && gm->isbomnlevel ? PlayerCurrentWeapon::BonusWeaponModel(gm->levelNum) : -1;
    if (bomb >= 0 && static_cast<size_t>(bomb) < knifes.size()) {
        isbomb = true;
        knifes[static_cast<size_t>(bomb)].Call(&GameObject::SetActive, true);
        // The blast sphere is on only while a bomb flies (the template holds it off).
        if (SphereCollider* c = bomb_col.Get()) {
            c->SetRadius(radius);
            c->SetEnabled(true);
        }
        // Kept so that BombBlast can hide the same model again.
        temp_bomb = bomb;
        return;
    }
    // A stored number without a model (a damaged save) falls back to the first knife.
    size_t model = lastUnlockedIndex >= 0 && static_cast<size_t>(lastUnlockedIndex) < knifes.size()
                       ? static_cast<size_t>(lastUnlockedIndex)
                       : 0;
    if (model < knifes.size()) knifes[model].Call(&GameObject::SetActive, true);
}

void MoveToObject::Start() {
    HealthReduced = false;
    rb = gameObject().GetComponent<Rigidbody>();
    col = gameObject().GetComponent<SphereCollider>();
    pc = world().FindObjectOfType<PlayerController>();
}

void MoveToObject::Update() {
    if (!Throw) return;
    GameObject* t = target.Get();
    // A target that is only switched off counts as lost, just like a destroyed one.
    bool lost = !t || !t->activeInHierarchy();
    glm::vec3 here = transform().position();
    if (!lost)
        lastTargetPosition = t->transform().position();
    else if (!hasTargetPosition)
        lastTargetPosition = here; // never saw it: nowhere to go
    hasTargetPosition = true;
    // This is scaled time, so slow motion stretches the flight limit along with the flight. At 30
    // m/s the default 5 s covers 150 m.
    flightTime += time().deltaTime;
    float d = glm::distance(here, lastTargetPosition);

    // A lost target beyond arrival range falls through to the movement below and keeps flying.
    // Running out of time removes the knife even if its target is still there, and no hit is
    // resolved.
    if (lost || flightTime > maxFlightTime) {
        // Nothing left to resolve: the knife finishes its flight to the last seen point and goes.
        if (d < kArrivalDistance || flightTime > maxFlightTime) {
            Throw = false;
            Remove();
            return;
        }
    } else if (t->CompareTag("Untagged")) {
        if (!isbomb)
            Invoke("LayDownKnife", kLayDownDelay);
        else if (d < kBombBlastDistance)
            BombBlast();
    }
    // Arrive uses target without a null check; the test of lost here is what makes that valid.
    if (!lost && d < kArrivalDistance) {
        Arrive();
        return;
    }
    float speed = KnifeSpeed + (DummyTarget ? kMarkerExtraSpeed : 0);
    float step = speed * time().deltaTime;
    // At 30 m/s and 1/60 s a step is 0.5 m. When the remaining distance is no longer than the
    // step, the knife lands exactly on the point, which prevents overshooting and also avoids
    // dividing by a zero d.
    glm::vec3 next = d <= step ? lastTargetPosition : here + (lastTargetPosition - here) * (step / d);
    transform().SetPosition(next);
    transform().LookAt(lastTargetPosition);
}

void MoveToObject::Arrive() {
    Throw = false;
    bomb_col.Call(&Component::SetEnabled, false);
    if (GameObject* trail = TrailEffect.Get()) world().Destroy(trail);
    GameObject& t = *target.Get();
    glm::vec3 point, direction;
    // Worked out before any handler runs, because those can destroy the marker, detach a shield or
    // set bodies moving. For a marker, onto is the parent surface and not the marker, so it can
    // still hold the knife once the marker is gone.
    GameObject* onto = SurfaceOf(t, point, direction);
    if (DummyTarget) {
        // The marker goes; the knife stays in the surface the marker was on, if any.
        KillFeedback::instance.Call(&KillFeedback::Missed);
        world().Destroy(&t);
        if (onto && rb)
            Stick(*onto, point, direction);
        else
            Remove();
        return;
    }
    // HitEnemy and HitRefugee, like Stick, use rb unchecked, so a knife without a body leaves here
    // with no hit resolved.
    if (!rb) {
        Remove();
        return;
    }
    // Hits resolve where the knife arrived (blast and burst centres); then it is set in.
    if (t.CompareTag("Bullet")) {
        Remove();
        if (MoveBullet* b = t.GetComponent<MoveBullet>()) b->ReverseTarget();
        return;
    }
    if (t.CompareTag("Explosive")) {
        HitExplosive(t);
        return;
    }
    // Tags not named in this chain, Untagged among them, end up in HitEnemy, which reports a miss
    // when no EnemyController is found above the object.
    if (t.CompareTag("Refugee"))
        HitRefugee(t);
    else if (t.CompareTag("Shield"))
        HitShield(t);
    else if (t.CompareTag("Box"))
        HitBox(t);
    else if (t.CompareTag("lock"))
        HitLock();
    else if (!t.CompareTag("ground"))
        HitEnemy(t);
    else
        KillFeedback::instance.Call(&KillFeedback::Missed);
    if (onto) Stick(*onto, point, direction);
}

GameObject* MoveToObject::SurfaceOf(GameObject& t, glm::vec3& point, glm::vec3& direction) const {
    glm::vec3 here = transform().position();
    GameObject* onto = &t;
    Collider* c = nullptr;
    if (DummyTarget) {
        Transform* surface = t.transform().parent();
        onto = surface && surface->gameObject().GetComponent<Collider>() ? &surface->gameObject() : nullptr;
    } else {
        c = t.GetComponent<Collider>();
    }
    // The line aims at the collider's own centre, which may lie away from the object's origin. A
    // marker leaves c null, so its position is the point and no ray is cast.
    point = c ? t.transform().TransformPoint(c->center()) : t.transform().position();
    direction = point - here;
    float d = glm::length(direction);
    // With the knife already on the point there is no line to normalize, so its current facing
    // stands in.
    direction = d > 1e-4f ? direction / d : transform().forward();
    RaycastHit hit;
    if (c && c->Raycast(here, direction, hit)) point = hit.point;
    return onto;
}

// Needs rb to be set. The body is made kinematic and the collider switched off first, so physics
// neither moves the knife nor pushes it out of what it sits in. The origin ends surfaceOffset
// short of the point: with 0.16, a surface 1 m ahead leaves it at 0.84 m.
void MoveToObject::Stick(GameObject& onto, const glm::vec3& point, const glm::vec3& direction) {
    rb->SetIsKinematic(true);
    if (col) col->SetEnabled(false);
    transform().SetPosition(point - direction * surfaceOffset);
    transform().LookAt(point + direction);
    transform().SetParent(&onto.transform(), true);
}

void MoveToObject::HitEnemy(GameObject& hit) {
    rb->SetIsKinematic(true);
    PlayNamedSound("hitplatform");
    EnemyController* enemy = hit.GetComponentInParent<EnemyController>();
    EnemyCountChecker* group = enemy ? EnemyCountChecker::GroupOf(enemy->gameObject()) : nullptr;
    // An enemy without a group takes no damage here, yet the hit is not counted as a miss.
    if (!enemy || !group) {
        if (!enemy) KillFeedback::instance.Call(&KillFeedback::Missed); // an untagged point
        return;
    }
    bool head = hit.CompareTag("Head");
    bool damaged = false;
    // HealthReduced lets one knife take health only once, and a body already at zero takes no
    // more. In both cases damaged stays false.
    if (!HealthReduced && enemy->totalHealth > 0) {
        HealthReduced = true;
        damaged = true;
        if (isbomb) {
            enemy->totalHealth -= kBombDamage;
            ShowBombEffect();
            PlayNamedSound("Explosion");
        } else {
            enemy->totalHealth -= head ? enemy->healthReduceOnHeadHit : enemy->healthReduceOnBodyHit;
        }
        PlayHitClip(head);
    }
    if (col) col->SetEnabled(false);
    float impact = kImpactAlive;
    // This also holds for a body that was dead before the knife came. The Hit call below therefore
    // asks for damaged as well, so striking such a body adds no splat, head hit or call-out.
    if (enemy->totalHealth <= 0) {
        group->RemoveEnemy(enemy->gameObject(), KillPath::Knife, pc.Get());
        impact = kImpactKilled;
    }
    KillFeedback::instance.Call(&KillFeedback::Hit, transform().position(), hit, damaged && head,
                                damaged && enemy->totalHealth <= 0);
    enemy->ActiveRagdoll(&hit, impact);
    if (Renderer* body = enemy->bodyMesh.Get()) body->material()->mainTexture = enemy->hitTexture;
    if (!enemy->ragdolls.empty())
        enemy->ragdolls[0].Call(&Rigidbody::AddForce, glm::vec3(0, kUpwardImpulse, 0), ForceMode::Impulse);
}

void MoveToObject::HitRefugee(GameObject& hit) {
    rb->SetIsKinematic(true);
    if (col) col->SetEnabled(false);
    // Health plays no part: the ragdoll starts on any hit, and the civilian's kind is left as a
    // number in the GameManager.
    if (RefugeeController* civilian = hit.GetComponentInParent<RefugeeController>()) {
        civilian->ActiveRagdoll(&hit, kImpactCivilian);
        if (GameManager* gm = GameManager::Instance.Get())
            gm->civiliannum = static_cast<int>(civilian->rufugeeType);
    }
    PlayNamedSound("hitplatform");
}

void MoveToObject::HitShield(GameObject& hit) {
    Transform* assemblyTransform = hit.transform().parent();
    if (!assemblyTransform) return;
    GameObject* assembly = &assemblyTransform->gameObject();
    // Detached first, so the plates stop following whatever carried the shield. Only plates
    // directly under this assembly and within 2 m of the knife are then freed and pushed.
    assemblyTransform->SetParent(nullptr, true);
    glm::vec3 centre = transform().position();
    for (Collider* c : Physics::OverlapSphere(world(), centre, kPieceRadius)) {
        if (!c->gameObject().CompareTag("Shield") || !ParentIs(*c, assembly)) continue;
        if (Rigidbody* body = OwnBody(*c)) {
            body->SetIsKinematic(false);
            body->AddExplosionForce(kPieceForce, centre, kShieldFalloff);
        }
    }
}

void MoveToObject::HitBox(GameObject& hit) {
    Transform* crateTransform = hit.transform().parent();
    GameObject* crate = crateTransform ? &crateTransform->gameObject() : nullptr;
    if (crate) {
        // The crate's own box goes off before the panels are freed, so it takes no part in
        // collisions while they fly apart.
        if (BoxCollider* box = crate->GetComponent<BoxCollider>()) box->SetEnabled(false);
        // The broken flag limits the effect to the first hit; later knives still push the panels
        // below.
        if (BreakEffect* fx = crate->GetComponent<BreakEffect>(); fx && !fx->broken) {
            fx->broken = true;
            fx->breakEffect.Call(&ParticleSystem::Play);
        }
    }
    PlayNamedSound("BoxHit");
    glm::vec3 centre = transform().position();
    for (Collider* c : Physics::OverlapSphere(world(), centre, kPieceRadius)) {
        if (!c->gameObject().CompareTag("Box") || !ParentIs(*c, crate)) continue;
        // A trigger would pass through everything; once freed, the panel has to collide.
        c->SetIsTrigger(false);
        if (Rigidbody* body = OwnBody(*c)) {
            body->SetIsKinematic(false);
            body->AddExplosionForce(kPieceForce, centre, kCrateFalloff);
        }
    }
}

// The knife's transform is still read by Sweep after Remove, so this order relies on Destroy
// leaving the object usable until the method is done. Sweep gets false because the barrel, and not
// a bomb, is the source: no bomb effect is shown for the enemies it kills.
void MoveToObject::HitExplosive(GameObject& hit) {
    Remove();
    if (MeshRenderer* mesh = hit.GetComponent<MeshRenderer>()) {
        mesh->SetEnabled(false);
        mesh->material()->color = Color{0, 0, 0, 1};
    }
    if (BreakEffect* fx = hit.GetComponent<BreakEffect>()) fx->breakEffect.Call(&ParticleSystem::Play);
    if (Collider* c = hit.GetComponent<Collider>()) c->SetEnabled(false);
    PlayNamedSound("Explosion");
    Sweep(kBarrelBlastRadius, false);
}

void MoveToObject::HitLock() {
    // The cage comes from the shared slot and not from the lock that was struck.
    if (CageManager* cage = CageManager::instance.Get()) cage->lockhandle.Call(&TweenAnimation::Play);
    if (isbomb) {
        ShowBombEffect();
        PlayNamedSound("Explosion");
    }
    // The knife stays in the lock and drops with it as the cage opens, rather than vanishing
    // 0.3 s after the hit (DoFalse is kept for data that binds it).
}

// Hides the bomb's model but keeps the object for 1 s, so that the effect can outlast the bomb. A
// box panel within the sweep asks for removal without that wait.
void MoveToObject::BombBlast() {
    ShowBombEffect();
    if (temp_bomb >= 0 && static_cast<size_t>(temp_bomb) < knifes.size())
        knifes[static_cast<size_t>(temp_bomb)].Call(&GameObject::SetActive, false);
    Invoke("DeActiveBomb", kBombRemoveDelay);
    if (rb) rb->SetIsKinematic(true);
    PlayNamedSound("Explosion");
    Sweep(kBombBlastRadius, true);
}

// Frees box panels and kills enemies around the knife. Unlike HitBox it does not ask which crate a
// panel belongs to, so several crates can break in one blast. bombBlast adds the bomb's own effect
// and removal.
void MoveToObject::Sweep(float sweepRadius, bool bombBlast) {
    glm::vec3 centre = transform().position();
    for (Collider* c : Physics::OverlapSphere(world(), centre, sweepRadius)) {
        GameObject& o = c->gameObject();
        if (o.CompareTag("Box")) {
            if (Transform* parent = o.transform().parent())
                if (BoxCollider* box = parent->gameObject().GetComponent<BoxCollider>();
                    box && box->enabled())
                    box->SetEnabled(false);
            if (Rigidbody* body = OwnBody(*c)) {
                body->SetIsKinematic(false);
                body->AddExplosionForce(kPieceForce, centre, kCrateFalloff);
            }
            if (bombBlast) Remove();
        } else if (o.CompareTag("Enemy")) {
            EnemyController* enemy = o.GetComponentInParent<EnemyController>();
            EnemyCountChecker* group = enemy ? EnemyCountChecker::GroupOf(enemy->gameObject()) : nullptr;
            if (!enemy || !group) continue;
            // Set to zero instead of reduced, so a blast kills whatever health was left.
            // HealthReduced is not consulted, since one blast may take several enemies.
            enemy->totalHealth = 0;
            enemy->ActiveRagdoll(nullptr, kImpactBlast);
            if (bombBlast) ShowBombEffect();
            group->RemoveEnemy(enemy->gameObject(), KillPath::Blast, pc.Get());
        }
    }
}

// The seed is the clock in ticks cut to 32 bits: 2.5 s gives 25000000, and the value wraps after
// about 429 s. Reseeding happens on each call, so two hits within the same tick draw the same
// index from lists of equal length.
void MoveToObject::PlayHitClip(bool head) {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) return;
    const std::vector<ClipPtr>& clips = head ? audio->headhit : audio->hitsounds;
    // Reseeded from the game's own clock in 100-nanosecond ticks, as the death clips are, so a
    // headless run with the same inputs plays the same clips.
    Random::InitState(
        static_cast<uint32_t>(static_cast<uint64_t>(time().realtimeSinceStartup * 1e7) & 0xFFFFFFFFu));
    int i = Random::Range(0, static_cast<int>(clips.size()));
    // With an empty list the index drawn above means nothing, so this test must come before it is
    // used.
    if (!clips.empty()) audio->PlayOneShotSound(clips[static_cast<size_t>(i)]);
}

void MoveToObject::ShowBombEffect() {
    BombEffect.Call(&GameObject::SetActive, true);
}

void MoveToObject::Remove() {
    world().Destroy(&gameObject());
}

void MoveToObject::OnTriggerEnter(Collider& other) {
    CivilianType* kind = other.gameObject().GetComponent<CivilianType>();
    if (!kind) return;
    static constexpr const char* kNames[] = {"Male1", "Male2", "Female1", "Female2"};
    // The number indexes kNames, so the names must stay in the order of the civilianType values. A
    // number outside 0 to 3 is still stored in the GameManager but not logged.
    int k = static_cast<int>(kind->civilianType);
    if (GameManager* gm = GameManager::Instance.Get()) gm->civiliannum = k;
    if (k >= 0 && k < 4) Log::Info(std::string("Knife Hit By ") + kNames[k]);
}

// Undoes the kinematic state that Stick set, so a knife stuck at an untagged point comes loose.
// Hiding follows 3 s later, 4 s after the request made in Update.
void MoveToObject::LayDownKnife() {
    // Solid now, so the knife falls over and lies on the ground instead of through it.
    layDownCollider.Call(&Component::SetEnabled, true);
    if (Rigidbody* body = rb.Get()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
    Invoke("LayDownKnifee", kLayDownOffDelay);
}

void MoveToObject::LayDownKnifee() {
    // Only hidden, where Remove would destroy the object.
    gameObject().SetActive(false);
}

void MoveToObject::DeActiveBomb() {
    Remove();
}

void MoveToObject::DoFalse() {
    gameObject().SetActive(false);
}

} // namespace br
