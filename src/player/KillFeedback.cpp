/*
 * Turns the outcome of a knife hit into effects. Hit finds the struck surface with a ray, moves
 * each particle system there and emits it, then starts the call-out on a head hit; Update runs
 * that call-out's pop and fade until its time is up. Kill and StopCleared are separate entries
 * that pass their event on to the camera punch and the slow motion. The call-out's state is
 * calloutElapsed_, negative while none runs: ShowCallout sets it to 0 and Update counts it up.
 */
#include "player/KillFeedback.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "opponents/EnemyCountChecker.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "player/CameraPunch.h"
#include "player/PlayerController.h"
#include "player/SlowMotion.h"

namespace br {

namespace {
// The call-out pops in over its first 0.12 s with a little overshoot and fades over its last 0.25 s.
constexpr float kPopTime = 0.12f;
constexpr float kFadeTime = 0.25f;

// True for root itself as well as for an object at any depth below it.
bool Within(const GameObject& o, const GameObject& root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}
} // namespace

void KillFeedback::Register(TypeBuilder<KillFeedback>& t) {
    t.Field("flash", &KillFeedback::flash);
    t.Field("sparks", &KillFeedback::sparks);
    t.Field("splat", &KillFeedback::splat);
    t.Field("flashCount", &KillFeedback::flashCount);
    t.Field("sparkCount", &KillFeedback::sparkCount);
    t.Field("splatCount", &KillFeedback::splatCount);
    t.Field("headshotCallout", &KillFeedback::headshotCallout);
    t.Field("calloutTime", &KillFeedback::calloutTime);
    t.Field("punch", &KillFeedback::punch);
    t.Field("slowMotion", &KillFeedback::slowMotion);
}

void KillFeedback::Awake() {
    instance = this;
    headshotCallout.Call(&GameObject::SetActive, false);
}

void KillFeedback::OnDestroy() {
    // Without this test, an old instance destroyed after a new one's Awake would empty the slot
    // the new one had just taken.
    if (instance.Get() == this) instance = nullptr;
}

glm::vec3 KillFeedback::SurfacePoint(World& world, const glm::vec3& from, GameObject& struck,
                                     glm::vec3* normal) {
    glm::vec3 centre = struck.transform().position();
    glm::vec3 d = centre - from;
    float length = glm::length(d);
    if (normal) *normal = length > 1e-4f ? -d / length : glm::vec3(0, 1, 0);
    if (length < 1e-4f) return centre;
    // The first surface of the struck part (or of its own children) along the knife's line.
    const RaycastHit* best = nullptr;
    // The ray runs 0.5 m past the centre, so a surface lying a little behind the part's origin is
    // still found. Hits on other objects are dropped below, so something standing in front does
    // not take the effect.
    std::vector<RaycastHit> hits = Physics::RaycastAll(world, from, d / length, length + 0.5f);
    for (const RaycastHit& h : hits)
        if (h.object && Within(*h.object, struck) && (!best || h.distance < best->distance)) best = &h;
    if (!best) return centre;
    if (normal) *normal = best->normal;
    return best->point;
}

void KillFeedback::EmitAt(const Ref<ParticleSystem>& fx, const glm::vec3& at, const glm::vec3& normal,
                          int count) {
    ParticleSystem* p = fx.Get();
    if (!p || count <= 0) return;
    Transform& t = p->transform();
    t.SetPosition(at);
    // Hemisphere and cone shapes spray along the object's up: out of the surface.
    glm::vec3 n = glm::length(normal) > 1e-4f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
    // The shortest rotation that takes up to n; it needs both vectors at unit length, hence the
    // normalize above.
    t.SetRotation(glm::quat(glm::vec3(0, 1, 0), n));
    p->Emit(count);
}

void KillFeedback::Hit(const glm::vec3& from, GameObject& struck, bool head, bool killed) {
    glm::vec3 normal;
    glm::vec3 at = SurfacePoint(world(), from, struck, &normal);
    EmitAt(flash, at, normal, flashCount);
    EmitAt(sparks, at, normal, sparkCount);
    if (killed) EmitAt(splat, at, normal, splatCount);
    if (!head) return;
    ++headHits_;
    ShowCallout();
}

void KillFeedback::Kill() {
    punch.Call(&CameraPunch::Punch);
}

// Null entries and groups with an empty list are passed over, and the first group that still lists
// an enemy ends the check. An ec without entries counts as cleared.
void KillFeedback::StopCleared(const PlayerController& pc) {
    for (const Ref<EnemyCountChecker>& g : pc.ec)
        if (g && !g->Enemies.empty()) return;
    slowMotion.Call(&SlowMotion::Play);
}

void KillFeedback::ShowCallout() {
    GameObject* c = headshotCallout.Get();
    if (!c) return;
    c->SetActive(true);
    calloutElapsed_ = 0;
}

void KillFeedback::Update() {
    GameObject* c = headshotCallout.Get();
    if (!c || calloutElapsed_ < 0) return;
    calloutElapsed_ += time().unscaledDeltaTime;
    float t = calloutElapsed_;
    if (t >= calloutTime) {
        c->SetActive(false);
        calloutElapsed_ = -1;
        return;
    }
    // Back-out pop: 0.4 to 1.15 and settling at 1.
    float pop = std::min(t / kPopTime, 1.0f);
    // At 0.06 s pop is 0.5 and the scale about 0.93; at 0.12 s it reaches 1.15, and over the next
    // 0.1 s it falls to 1.
    float scale = pop < 1 ? 0.4f + 0.75f * std::sin(pop * 1.5708f)
                          : 1.15f - 0.15f * std::min((t - kPopTime) / 0.1f, 1.0f);
    c->transform().SetLocalScale(glm::vec3(scale, scale, 1));
    // With calloutTime 0.9 the alpha holds at 1 until 0.65 s; at 0.8 s it is 0.1 / 0.25 = 0.4.
    if (CanvasGroup* g = c->GetComponent<CanvasGroup>())
        g->alpha = std::clamp((calloutTime - t) / kFadeTime, 0.0f, 1.0f);
}

} // namespace br
