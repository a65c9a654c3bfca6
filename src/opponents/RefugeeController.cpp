/*
 * Plays a civilian's two outcomes. A hit goes through ActiveRagdoll, which drops the body and, two
 * seconds later, has WaitAndCall fail the level. A cleared group calls SwitchPanel, which stops
 * any run, starts the cheer and queues a voice line. Both paths use Halt to end spline movement,
 * and both hide the dialogue panel that Start shows.
 */
#include "opponents/RefugeeController.h"

#include <string>

#include "core/GameManager.h"
#include "core/LevelTables.h"
#include "core/NamedSound.h"
#include "opponents/KnockDown.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/motion/SplineFollower.h"
#include "platform/motion/Tweens.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "player/PlayerController.h"
#include "telemetry/Firebasecall.h"

namespace br {

namespace {
const Color kKilledGrey{0.5f, 0.5f, 0.5f, 1};
}

void RefugeeController::Register(TypeBuilder<RefugeeController>& t) {
    t.Field("ragdolls", &RefugeeController::ragdolls);
    t.Field("bodyMesh", &RefugeeController::bodyMesh);
    t.Field("DeathParticleSystem", &RefugeeController::DeathParticleSystem);
    t.Field("HappyParticleSystem", &RefugeeController::HappyParticleSystem);
    t.Field("DialoguePanel", &RefugeeController::DialoguePanel);
    t.Field("DeathEffectPlayed", &RefugeeController::DeathEffectPlayed);
    t.Field("AC", &RefugeeController::AC);
    t.Field("pc", &RefugeeController::pc);
    t.Field("pos", &RefugeeController::pos);
    t.Field("PlayerPos", &RefugeeController::PlayerPos);
    t.Field("anim", &RefugeeController::anim);
    t.Field("rufugeeType", &RefugeeController::rufugeeType);
    t.Method("ActiveRagdoll", &RefugeeController::ActiveRagdoll);
    t.Method("DisabelRagdoll", &RefugeeController::DisabelRagdoll);
    t.Method("SwitchPanel", &RefugeeController::SwitchPanel);
    t.Method("WaitAndCall", &RefugeeController::WaitAndCall);
    t.Method("Playlestgo", &RefugeeController::Playlestgo);
}

std::span<const char* const> EnumNames(RufuggeeType*) {
    static constexpr const char* kNames[] = {"Male1", "Male2", "Female1", "Female2"};
    return kNames;
}

void RefugeeController::Start() {
    AC = gameObject().GetComponent<Animator>();
    DisabelRagdoll();
    pc = world().FindObjectOfType<PlayerController>();
    Camera* cam = Camera::main(world());
    PlayerPos = cam ? &cam->gameObject() : nullptr;
    glm::vec3 here = transform().position();
    glm::vec3 camPos = cam ? cam->transform().position() : here;
    // Takes the camera's x and z but the civilian's own height, so the turn stays level: a camera
    // at (4, 6, 9) and a civilian at height 1 give (4, 1, 9).
    pos = {camPos.x, here.y, camPos.z};
    DialoguePanel.Call(&GameObject::SetActive, true);
    transform().LookAt(pos);
}

void RefugeeController::DisabelRagdoll() {
    for (const Ref<Rigidbody>& b : ragdolls)
        b.Call(&Rigidbody::SetIsKinematic, true);
}

// Returns true only for the call that actually stops a run; a civilian standing still, or already
// halted, gives false. SwitchPanel uses this to tell runners from the rest.
bool RefugeeController::Halt() {
    SplineFollower* runner = gameObject().GetComponent<SplineFollower>();
    if (!runner || !runner->follow) return false;
    runner->follow = false;
    return true;
}

void RefugeeController::ActiveRagdoll(GameObject* t, float impact) {
    Halt(); // the body falls where it was struck
    AC.Call(&Component::SetEnabled, false);
    // A cheering civilian has a second animator running; it would hold the body up.
    anim.Call(&Component::SetEnabled, false);
    // Pushes against the direction the civilian faces, so it falls backwards.
    KnockDown(ragdolls, t, -transform().forward() * impact);
    // A further hit still pushes the body above, but the effects and the delayed loss below happen
    // once.
    if (DeathEffectPlayed) return;
    DialoguePanel.Call(&GameObject::SetActive, false);
    DeathEffectPlayed = true;
    DeathParticleSystem.Call(&ParticleSystem::Play);
    if (SkinnedMeshRenderer* body = bodyMesh.Get()) TweenColor(*body, kKilledGrey, 1.5f);
    // The method is named by a string here and in Register, so a rename has to change both.
    Invoke("WaitAndCall", 2.0f);
}

void RefugeeController::WaitAndCall() {
    pc.Call(&PlayerController::LoseFunction);
    GameManager* gm = GameManager::Instance.Get();
    // Without a game manager the events are still sent, using level 0.
    int level = gm ? gm->levelNum : 0;
    if (gm) {
        // The level list cycles past its end like every per-level list of the game.
        int content = gm->ContentIndex(gm->levelPrefebs.size());
        // A negative index means there is no level object to switch off.
        if (content >= 0) gm->levelPrefebs[static_cast<size_t>(content)].Call(&GameObject::SetActive, false);
    }
    std::string shown = LevelTables::DisplayedNumber(level);
    // The two services receive differently spelled event names, so a search for one won't find the
    // other.
    Services::Game().NewDesignEvent("LevelFailed_By_CivilianKilled_" + shown);
    Firebasecall::Instance.Call(&Firebasecall::Event, "LevelFailed_CivilianKilled_" + shown);
}

void RefugeeController::SwitchPanel() {
    if (Halt()) {
        // The run's animator would fight the cheering one.
        if (anim.Get() != AC.Get()) AC.Call(&Component::SetEnabled, false);
        // A runner has left the place where Start turned it, so the heading is taken again from
        // the camera's present position, once more at the civilian's own height. One that wasn't
        // running keeps its heading.
        if (GameObject* cam = PlayerPos.Get()) {
            glm::vec3 here = transform().position(), at = cam->transform().position();
            transform().LookAt({at.x, here.y, at.z});
        }
    }
    DialoguePanel.Call(&GameObject::SetActive, false);
    HappyParticleSystem.Call(&ParticleSystem::Play);
    // Comes after the run's animator is switched off; when both references name the same animator,
    // that step is skipped and this one simply keeps it on.
    anim.Call(&Component::SetEnabled, true);
    Invoke("Playlestgo", 2.0f);
}

void RefugeeController::Playlestgo() {
    PlayNamedSound("letsgo");
}

} // namespace br
