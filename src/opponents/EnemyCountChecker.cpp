#include "opponents/EnemyCountChecker.h"

#include "opponents/EnemyController.h"
#include "opponents/EnemyFillBar.h"
#include "opponents/RefugeeController.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "player/KillFeedback.h"
#include "player/PlayerController.h"

namespace br {

void EnemyCountChecker::Register(TypeBuilder<EnemyCountChecker>& t) {
    t.Field("Enemies", &EnemyCountChecker::Enemies);
    t.Field("Refugees", &EnemyCountChecker::Refugees);
    t.Field("bullets", &EnemyCountChecker::bullets);
    t.Field("SetNum", &EnemyCountChecker::SetNum);
}

void EnemyCountChecker::Start() {
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        if (o.GetComponent<EnemyController>()) Enemies.emplace_back(&o);
        if (RefugeeController* r = o.GetComponent<RefugeeController>()) Refugees.emplace_back(r);
    }
    // The bar is scene data made before the groups start; a scene without one just has no bar.
    EnemyFillBar::instance.With(
        [&](EnemyFillBar& bar) { bar.totalCount += static_cast<int>(Enemies.size()); });
}

EnemyCountChecker* EnemyCountChecker::GroupOf(const GameObject& enemy) {
    return enemy.GetComponentInParent<EnemyCountChecker>();
}

bool EnemyCountChecker::RemoveEnemy(const GameObject& enemy, KillPath path, PlayerController* pc) {
    bool removed = false;
    // The walk goes on after a removal (the later entries shift down); it can only see the list
    // empty right after the removal that emptied it, and an empty list is never walked.
    for (size_t i = 0; i < Enemies.size(); ++i) {
        if (Enemies[i].Get() == &enemy) {
            Enemies.erase(Enemies.begin() + static_cast<std::ptrdiff_t>(i));
            EnemyFillBar::instance.With([](EnemyFillBar& bar) { ++bar.count; });
            KillFeedback::instance.Call(&KillFeedback::Kill);
            removed = true;
        }
        if (Enemies.empty() && pc && SetNum == pc->StoppedTrigger) Clear(path, *pc);
    }
    return removed;
}

void EnemyCountChecker::Clear(KillPath path, PlayerController& pc) {
    KillFeedback::instance.Call(&KillFeedback::StopCleared, pc);
    if (path == KillPath::Fall) {
        pc.MoveForward();
        return;
    }
    for (const Ref<RefugeeController>& r : Refugees)
        r.Call(&RefugeeController::SwitchPanel);
    if (path != KillPath::Bullet)
        for (const Ref<GameObject>& b : bullets)
            if (GameObject* bullet = b.Get()) world().Destroy(bullet);
    pc.StartCoroutine(pc.DelayMovement());
}

} // namespace br
