/*
 * Drives the ride as a chain of short steps linked by animator flags, coroutines and outside
 * calls. A stop halts the path follower and positions that stop's enemies; DelayMovement later
 * sets the ride going again. A throw takes two calls: ThrowKnife stores the target and raises
 * "Throw", then ResetThrowAnim releases a copy of the knife at that stored target. Damage leads
 * through a timed coroutine to the lose panel and a single failure report. Start must run first,
 * as it fills the references and the group list the other steps use.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <string>

#include "audio/HeavyImpact.h"
#include "core/GameManager.h"
#include "core/LevelTables.h"
#include "core/NamedSound.h"
#include "core/PrefManager.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/FinishAnimations.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/motion/SplineFollower.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Services.h"
#include "player/KillFeedback.h"
#include "player/MoveToObject.h"
#include "player/RayCaster.h"
#include "rewards/PlayerCurrentWeapon.h"
#include "telemetry/Firebasecall.h"
#include "ui/PanelManager.h"
#include "ui/UIManager.h"

namespace br {

namespace {
constexpr float kMoveOnDelay = 0.7f;
constexpr float kLosePanelDelay = 1.5f;
constexpr float kKnifeReshowDelay = 0.2f;
} // namespace

void PlayerController::Register(TypeBuilder<PlayerController>& t) {
    t.Field("DummyKnife", &PlayerController::DummyKnife);
    t.Field("Knife", &PlayerController::Knife);
    t.Field("ScreenBreakEffect", &PlayerController::ScreenBreakEffect);
    t.Field("damageCount", &PlayerController::damageCount);
    t.Field("Cont", &PlayerController::Cont);
    t.Field("StoppedTrigger", &PlayerController::StoppedTrigger);
    t.Field("ec", &PlayerController::ec);
    t.Field("curren_weapon", &PlayerController::curren_weapon);
    t.Field("istrue", &PlayerController::istrue);
    t.Field("rotationSpeed", &PlayerController::rotationSpeed);
    t.Field("targetRotation", &PlayerController::targetRotation);
    t.Field("knivesReleased", &PlayerController::knivesReleased);
    t.Method("TapToPlay", &PlayerController::TapToPlay);
    t.Method("PlayerStop", &PlayerController::PlayerStop);
    t.Method("MoveForward", &PlayerController::MoveForward);
    // ThrowKnife is overloaded, so the cast picks the version to bind: the one taking an object.
    t.Method("ThrowKnife",
             static_cast<void (PlayerController::*)(GameObject*)>(&PlayerController::ThrowKnife));
    t.Method("ResetThrowAnim", &PlayerController::ResetThrowAnim);
    t.Method("TakeDamage", &PlayerController::TakeDamage);
    t.Method("PlayJumAnim", &PlayerController::PlayJumAnim);
    t.Method("StopJumAnim", &PlayerController::StopJumAnim);
    t.Method("FinishLine", &PlayerController::FinishLine);
    t.Method("WinFunction", &PlayerController::WinFunction);
    t.Method("LoseFunction", &PlayerController::LoseFunction);
    t.Method("doFalse", &PlayerController::doFalse);
}

void PlayerController::Start() {
    damageCount = 0;
    AC = gameObject().GetComponent<Animator>();
    if (Camera* cam = Camera::main(world())) camAnimator = cam->gameObject().GetComponent<Animator>();
    sf = gameObject().GetComponent<SplineFollower>();
    for (size_t i = 0; i < 2 && i < ScreenBreakEffect.size(); ++i)
        ScreenBreakEffect[i].Call(&GameObject::SetActive, false);
    // The list is also a registered field, so entries it may already hold are dropped before the
    // scene's own groups are collected.
    ec.clear();
    for (EnemyCountChecker* g : world().FindObjectsOfType<EnemyCountChecker>())
        ec.emplace_back(g);
    if (ec.empty())
        Log::Warning(
            "PlayerController: no encounter group is active as the ride starts, so no enemy will ever wake; "
            "the level content must be active before the player starts (the level manager first in the "
            "scene)");
    Cont = world().FindObjectOfType<FinishAnimations>();
    rc = world().FindObjectOfType<RayCaster>();
    istrue = false;
    temp = false;
}

void PlayerController::Update() {
    if (!istrue) return;
    // The step is a fraction of the remaining turn, so the turn slows as it nears the target: at
    // speed 5 and a 0.02 s frame f is 0.1. The clamp keeps a long frame, such as 0.5 s (2.5
    // unclamped), from overshooting.
    float f = std::clamp(rotationSpeed * time().deltaTime, 0.0f, 1.0f);
    glm::quat from = transform().rotation();
    glm::quat to = EulerToQuat(targetRotation);
    // A quaternion and its negative are the same rotation, but glm::mix does not choose between
    // them; without the flip a negative dot product would send the turn the long way.
    if (glm::dot(from, to) < 0) to = -to; // the short way round
    transform().SetRotation(glm::normalize(glm::mix(from, to, f)));
}

void PlayerController::SetRun(bool run) {
    if (Animator* a = AC.Get()) a->SetBool("Run", run);
    if (SplineFollower* f = sf.Get()) f->SetFollow(run);
}

void PlayerController::TapToPlay() {
    if (UIManager* ui = UIManager::Instance.Get()) {
        ui->tapToPlayBtn.Call(&GameObject::SetActive, false);
        ui->RestartBtn.Call(&GameObject::SetActive, true);
    }
    // Groups numbered 0 belong to the start, not to a stop: PlayerStop returns before its loop for
    // 0, so they are woken here.
    for (const Ref<EnemyCountChecker>& g : ec) {
        if (!g || g->SetNum != 0) continue;
        // A copy: waking an enemy must not disturb the walk if the list changes meanwhile.
        std::vector<Ref<GameObject>> enemies = g->Enemies;
        for (const Ref<GameObject>& e : enemies) {
            EnemyController* enemy = e ? e->GetComponent<EnemyController>() : nullptr;
            if (!enemy) continue;
            enemy->InitEnemyPos();
            enemy->startLooking = true;
            enemy->crossHair.Call(&GameObject::SetActive, false);
        }
    }
}

void PlayerController::PlayerStop(int triggerNum) {
    if (Animator* a = AC.Get()) a->SetBool("Run", false);
    StoppedTrigger = triggerNum;
    if (SplineFollower* f = sf.Get()) f->SetFollow(false);
    // A number of 0 or less is a plain halt: no group is touched, the jump pose stays as it is and
    // nothing is reported.
    if (triggerNum <= 0) return;
    for (const Ref<EnemyCountChecker>& g : ec) {
        if (!g || g->SetNum != triggerNum) continue;
        // Nobody is left to beat here, so no kill would start the ride again; it has to be resumed
        // from this spot.
        if (g->Enemies.empty()) {
            StartCoroutine(DelayMovement());
            continue;
        }
        std::vector<Ref<GameObject>> enemies = g->Enemies;
        for (const Ref<GameObject>& e : enemies)
            if (EnemyController* enemy = e ? e->GetComponent<EnemyController>() : nullptr)
                enemy->InitEnemyPos();
    }
    StopJumAnim();
    if (triggerNum == 2) {
        // Levels are counted from 0 and reported from 1, so levelNum 4 gives
        // "Reached_Level_Center_5". The saved level stands in while there is no GameManager.
        int shown = (GameManager::Instance ? GameManager::Instance->levelNum : PrefManager::GetLevel()) + 1;
        Services::Game().NewDesignEvent("Reached_Level_Center_" + std::to_string(shown));
    }
}

void PlayerController::MoveForward() {
    StartCoroutine(DelayMovement());
}

Co PlayerController::DelayMovement() {
    co_await Wait(kMoveOnDelay);
    SetRun(true);
}

void PlayerController::ThrowKnife(GameObject* go) {
    target = go;
    if (Animator* a = AC.Get()) a->SetBool("Throw", true);
}

void PlayerController::ThrowKnife(const glm::vec3& position) {
    GameObject* point = world().CreateObject("TempTarget");
    point->transform().SetPosition(position);
    ThrowKnife(point);
}

void PlayerController::ResetThrowAnim() {
    if (Animator* a = AC.Get()) a->SetBool("Throw", false);
    curren_weapon.Call(&PlayerCurrentWeapon::DeActiveCurrentKnife);
    GameObject* knifeTemplate = Knife.Get();
    // Without a template or a hand point no knife is made or counted, but the hand model is still
    // hidden and shown again.
    if (knifeTemplate && DummyKnife) {
        GameObject* copy =
            world().Instantiate(knifeTemplate, DummyKnife->transform().position(), glm::quat(1, 0, 0, 0));
        ++knivesReleased;
        KillFeedback::instance.Call(&KillFeedback::Thrown);
        if (MoveToObject* knife = copy->GetComponent<MoveToObject>()) {
            if (target && target->CompareTag("DummyPoint")) knife->DummyTarget = true;
            // The stored target is kept after the release, so another release without a new
            // ThrowKnife sends its knife at the same object.
            knife->target = target;
            knife->Throw = true;
        }
    }
    StartCoroutine(WaitToActivateKnife());
}

Co PlayerController::WaitToActivateKnife() {
    co_await Wait(kKnifeReshowDelay);
    curren_weapon.Call(&PlayerCurrentWeapon::ActivateLastUnlockedWeapon);
}

void PlayerController::TakeDamage() {
    if (Animator* cam = camAnimator.Get()) cam->SetBool("Fall", true);
    PlayNamedSound("TakeDamage3");
    StartCoroutine(DelayLosePanel());
}

Co PlayerController::DelayLosePanel() {
    co_await Wait(kLosePanelDelay);
    // The wait leaves the camera's fall 1.5 s to show, and the lose panel is called for before the
    // level content is switched off.
    LoseFunction();
    LevelFailKillByEnemy();
    if (GameManager* gm = GameManager::Instance.Get()) {
        int i = gm->ContentIndex(gm->levelPrefebs.size());
        // The index is tested while still signed: a negative one means there is nothing to hide,
        // and the cast would turn it into a huge position.
        if (i >= 0) gm->levelPrefebs[static_cast<size_t>(i)].Call(&GameObject::SetActive, false);
    }
}

void PlayerController::LevelFailKillByEnemy() {
    // Each TakeDamage starts its own delayed sequence, so two hits come here twice; the flag lets
    // only the first through, and Start clears it.
    if (temp) return;
    temp = true;
    std::string name = "LevelFailed_" + LevelTables::DisplayedNumber(PrefManager::GetLevel());
    Services::Game().NewProgressionEvent(GAProgressionStatus::Fail, name);
    Firebasecall::Instance.Call(&Firebasecall::Event, name);
}

void PlayerController::PlayJumAnim() {
    if (Animator* a = AC.Get()) a->SetBool("Jump", true);
    PlayNamedSound("jump");
    PlayHeavyImpact();
}

void PlayerController::StopJumAnim() {
    if (Animator* a = AC.Get()) a->SetBool("Jump", false);
}

void PlayerController::FinishLine() {
    // RayCaster::Update returns early on this flag, so taps after the line start no throw.
    if (RayCaster* r = rc.Get()) r->StopThrow = true;
    PlayNamedSound("ReachLine");
    if (SplineFollower* f = sf.Get()) f->SetFollow(false);
    if (FinishAnimations* finish = Cont.Get())
        for (size_t i = 0; i < 2 && i < finish->PS.size(); ++i)
            finish->PS[i].Call(&ParticleSystem::Play);
    if (Animator* a = AC.Get()) a->SetBool("Win", true);
}

void PlayerController::WinFunction() {
    PlayNamedSound("GameWin");
}

void PlayerController::LoseFunction() {
    PlayNamedSound("GameOver");
    PanelManager::instance.Call(&PanelManager::LoseFunctions);
}

// From here on Update returns at its first line, leaving the rotation wherever the turn had got
// to.
void PlayerController::doFalse() {
    istrue = false;
}

} // namespace br
