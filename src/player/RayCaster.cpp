/*
 * Carries a released tap from the pointer to a throw by the player. Update checks the switches,
 * CheckObjectWithRay casts the ray and chooses the target, and the player's ThrowKnife raises the
 * animator's "Throw" flag. This class lowers that flag on the same animator, before a new throw
 * and again through a delayed DoActive. pendingResets matches those delayed calls to the taps, so
 * it must rise by one with each Invoke.
 */
#include "player/RayCaster.h"

#include <array>

#include "core/NamedSound.h"
#include "platform/anim/Animator.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "ui/PanelManager.h"

namespace br {

namespace {
// Tested in this order; any of them makes the hit object the target.
constexpr std::array<const char*, 8> kTargetTags = {"Enemy",     "Head",    "Shield", "Box",
                                                    "Explosive", "Refugee", "Bullet", "lock"};
constexpr float kThrowResetDelay = 1.0f;
} // namespace

void RayCaster::Register(TypeBuilder<RayCaster>& t) {
    t.Field("dummyPos", &RayCaster::dummyPos);
    t.Field("StopThrow", &RayCaster::StopThrow);
    t.Field("startRayCaster", &RayCaster::startRayCaster);
    t.Method("DoActive", &RayCaster::DoActive);
}

bool RayCaster::IsTargetTag(const GameObject& object) {
    for (const char* tag : kTargetTags)
        if (object.CompareTag(tag)) return true;
    return false;
}

void RayCaster::Start() {
    camera = Camera::main(world());
    PC = world().FindObjectOfType<PlayerController>();
    if (PC) AC = PC->gameObject().GetComponent<Animator>();
    StopThrow = false;
    startRayCaster = false;
}

void RayCaster::Update() {
    if (!startRayCaster || !world().input().Pointer().releasedThisFrame || StopThrow) return;
    CheckObjectWithRay();
    ++pendingResets;
    Invoke("DoActive", kThrowResetDelay);
}

void RayCaster::OnDisable() {
    // A leftover count of 1 would spoil the next tap: it makes 2, its only reset brings that to 1
    // and returns without clearing "Throw".
    pendingResets = 0;
}

void RayCaster::CheckObjectWithRay() {
    Camera* cam = camera.Get();
    if (!cam) return;
    Ray ray = cam->ScreenPointToRay(world().input().Pointer().position);
    RaycastHit hit;
    // A miss ends here, before the instruction panel is hidden or the sound played.
    if (!Physics::Raycast(world(), ray.origin, ray.direction, hit, Physics::kInfinity, kTapLayers)) return;
    if (PanelManager* panels = PanelManager::instance.Get())
        if (GameObject* instr = panels->InstrPanel.Get(); instr && instr->activeSelf())
            instr->SetActive(false);
    PlayNamedSound("KnifeThrow");
    GameObject* hitObject = hit.object;
    ClearThrow();
    PlayerController* pc = PC.Get();
    if (!pc) return;
    if (IsTargetTag(*hitObject)) {
        pc->ThrowKnife(hitObject);
    } else if (hitObject->CompareTag("ground")) {
        pc->ThrowKnife(hit.point);
    } else if (GameObject* marker = dummyPos.Get()) {
        GameObject* copy = world().Instantiate(marker);
        copy->transform().SetPosition(hit.point);
        // On what was hit, so the knife finds the surface there (and a marker on something
        // that moves goes with it).
        copy->transform().SetParent(&hitObject->transform(), true);
        pc->ThrowKnife(copy);
    }
}

void RayCaster::ClearThrow() {
    if (Animator* a = AC.Get()) a->SetBool("Throw", false);
}

// Taps at 0 s and 0.6 s bring the count to 2: the call at 1.0 s lowers it to 1 and returns, the
// one at 1.6 s reaches 0 and clears the flag.
void RayCaster::DoActive() {
    // A newer tap's reset is still to come: this one would cut that throw short.
    if (pendingResets > 0 && --pendingResets > 0) return;
    ClearThrow();
}

} // namespace br
