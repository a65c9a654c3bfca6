#include "opponents/FallChecker.h"

#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"

namespace br {

void FallChecker::Register(TypeBuilder<FallChecker>& t) {
    t.Field("pc", &FallChecker::pc);
}

void FallChecker::Start() {
    pc = world().FindObjectOfType<PlayerController>();
}

void FallChecker::OnTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (!o.CompareTag("Enemy") && !o.CompareTag("Head")) return;
    EnemyController* e = o.GetComponentInParent<EnemyController>();
    EnemyCountChecker* group = e ? EnemyCountChecker::GroupOf(e->gameObject()) : nullptr;
    // An enemy part outside any group is a fault of the level data: nothing to count it in.
    if (!group || e->totalHealth <= 0) return;
    group->RemoveEnemy(e->gameObject(), KillPath::Fall, pc.Get());
    e->totalHealth = 0;
    e->ActiveRagdoll(nullptr, 0);
}

} // namespace br
