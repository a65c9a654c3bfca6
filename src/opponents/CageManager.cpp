/*
 * Runs the end of a level at the cage. Start picks the captives that belong to the stored level,
 * and OnCompleteCage puts cage, lock and player into their end state in one go. It then schedules
 * DoClap and DoWin, and DoWin reports the level number that Start read.
 */
#include "opponents/CageManager.h"

#include <string>

#include "audio/HeavyImpact.h"
#include "core/LevelTables.h"
#include "core/NamedSound.h"
#include "core/PrefManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "player/RayCaster.h"
#include "telemetry/Firebasecall.h"
#include "ui/UIManager.h"

namespace br {

void CageManager::Register(TypeBuilder<CageManager>& t) {
    t.Static("instance", &instance);
    t.Field("animalRescue", &CageManager::animalRescue);
    t.Field("animalAnimator", &CageManager::animalAnimator);
    t.Field("cageAnimator", &CageManager::cageAnimator);
    t.Field("lockhandle", &CageManager::lockhandle);
    t.Field("Lockrb", &CageManager::Lockrb);
    t.Field("Lockcol", &CageManager::Lockcol);
    t.Field("ActualLock", &CageManager::ActualLock);
    t.Field("sf", &CageManager::sf);
    t.Field("rc", &CageManager::rc);
    t.Field("Cont0", &CageManager::Cont0);
    t.Field("Cont1", &CageManager::Cont1);
    t.Field("Player_AC", &CageManager::Player_AC);
    t.Field("levelNum", &CageManager::levelNum);
    // Invoke in OnCompleteCage finds DoClap and DoWin by name, so a rename has to change the
    // strings in both places.
    t.Method("OnCompleteCage", &CageManager::OnCompleteCage);
    t.Method("RunFalse", &CageManager::RunFalse);
    t.Method("DoClap", &CageManager::DoClap);
    t.Method("DoWin", &CageManager::DoWin);
}

void CageManager::Start() {
    ClaimNewest(instance, this);
    levelNum = PrefManager::GetLevel();
    int group = LevelTables::ContentIndex(levelNum, static_cast<int>(animalRescue.size()));
    // A negative index or an empty entry shows no group and leaves animalAnimator as it was
    // loaded.
    GameObject* captives = group >= 0 ? animalRescue[static_cast<size_t>(group)].Get() : nullptr;
    if (captives) {
        captives->SetActive(true);
        animalAnimator = captives->GetComponent<Animator>();
    }
    rc = world().FindObjectOfType<RayCaster>();
}

void CageManager::OnCompleteCage() {
    animalAnimator.Call(&Animator::SetBool, std::string("saveme"), true);
    cageAnimator.Call(&Component::SetEnabled, true);
    Lockrb.Call(&Rigidbody::SetIsKinematic, false);
    Lockcol.Call(&Component::SetEnabled, false);
    Cont0.Call(&GameObject::SetActive, true);
    rc.With([](RayCaster& r) { r.StopThrow = true; });
    PlayNamedSound("ReachLine");
    PlayHeavyImpact();
    sf.With([](SplineFollower& f) { f.follow = false; });
    Player_AC.Call(&Animator::SetBool, std::string("Win"), true);
    // Both delays count from this call, so the panel appears 3 s after the applause.
    Invoke("DoClap", 1.0f);
    Invoke("DoWin", 4.0f);
    ActualLock.Call(&GameObject::SetActive, false);
}

// Belongs before OnCompleteCage, which switches the same collider off.
void CageManager::RunFalse() {
    Player_AC.Call(&Animator::SetBool, std::string("Run"), false);
    Lockcol.Call(&Component::SetEnabled, true);
}

void CageManager::DoClap() {
    PlayNamedSound("Clap");
}

void CageManager::DoWin() {
    // Without a UIManager only the panel is skipped; both events below are still sent.
    if (UIManager* ui = UIManager::Instance.Get()) ui->winPanel.Call(&GameObject::SetActive, true);
    std::string name = "LevelComplete_" + LevelTables::DisplayedNumber(levelNum);
    Services::Game().NewProgressionEvent(GAProgressionStatus::Complete, name);
    Firebasecall::Instance.Call(&Firebasecall::Event, name);
}

} // namespace br
