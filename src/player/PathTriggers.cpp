/*
 * Forwards trigger calls from a level path to the player controller, found anew for each call, and
 * does nothing when there is none. Reaching the cage differs: it changes the cage at once and ties
 * the finish line to the lock's tween.
 */
#include "player/PathTriggers.h"

#include "opponents/CageManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/motion/TweenAnimation.h"
#include "player/PlayerController.h"

namespace br {

// Bindings find the operations by these strings, so a renamed method still has to be registered
// under its old string.
void PathTriggers::Register(TypeBuilder<PathTriggers>& t) {
    t.Method("PlayerStop", &PathTriggers::PlayerStop);
    t.Method("MoveForward", &PathTriggers::MoveForward);
    t.Method("PlayJumAnim", &PathTriggers::PlayJumAnim);
    t.Method("StopJumAnim", &PathTriggers::StopJumAnim);
    t.Method("FinishLine", &PathTriggers::FinishLine);
    t.Method("ReachCage", &PathTriggers::ReachCage);
}

PlayerController* PathTriggers::Player() const {
    return world().FindObjectOfType<PlayerController>();
}

void PathTriggers::PlayerStop(int triggerNum) {
    if (PlayerController* pc = Player()) pc->PlayerStop(triggerNum);
}

void PathTriggers::MoveForward() {
    if (PlayerController* pc = Player()) pc->MoveForward();
}

void PathTriggers::PlayJumAnim() {
    if (PlayerController* pc = Player()) pc->PlayJumAnim();
}

void PathTriggers::StopJumAnim() {
    if (PlayerController* pc = Player()) pc->StopJumAnim();
}

void PathTriggers::FinishLine() {
    if (PlayerController* pc = Player()) pc->FinishLine();
}

void PathTriggers::ReachCage() {
    CageManager* cage = CageManager::instance.Get();
    if (!cage) return;
    // Runs even when the lock or the player is absent; only the listener below needs both.
    cage->RunFalse();
    TweenAnimation* lock = cage->lockhandle.Get();
    PlayerController* pc = Player();
    if (!lock || !pc) return;
    // The listener fires when the tween completes, well after this call, so it holds a Ref instead
    // of the raw pointer.
    Ref<PlayerController> player(pc);
    lock->onComplete.AddListener([player] { player.Call(&PlayerController::FinishLine); });
}

} // namespace br
