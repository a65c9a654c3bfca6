/*
 * Redraws the kill bar on each update from two counters that the encounter groups raise through
 * the shared instance.
 */
#include "opponents/EnemyFillBar.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void EnemyFillBar::Register(TypeBuilder<EnemyFillBar>& t) {
    t.Static("instance", &instance);
    t.Field("totalCount", &EnemyFillBar::totalCount);
    t.Field("count", &EnemyFillBar::count);
    t.Field("FillBar", &EnemyFillBar::FillBar);
}

void EnemyFillBar::Awake() {
    ClaimFirst(instance, this);
}

void EnemyFillBar::Start() {
    count = 0;
}

void EnemyFillBar::Update() {
    Image* bar = FillBar.Get();
    if (!bar) return;
    // With 3 of 4 counted the casts give 0.75; integer division would give 0.
    bar->SetFillAmount(totalCount == 0 ? 0.0f : static_cast<float>(count) / static_cast<float>(totalCount));
}

} // namespace br
