/*
 * Runs the colour blink of a dead body as one coroutine: Start saves the material's own colour
 * before launching it, because Paint overwrites that colour.
 */
#include "opponents/EnemyDeathEffect.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/render/Material.h"

namespace br {

void EnemyDeathEffect::Register(TypeBuilder<EnemyDeathEffect>& t) {
    t.Field("enemyRenderer", &EnemyDeathEffect::enemyRenderer);
    t.Field("blinkInterval", &EnemyDeathEffect::blinkInterval);
    t.Field("duration", &EnemyDeathEffect::duration);
}

void EnemyDeathEffect::Start() {
    if (Renderer* r = enemyRenderer.Get()) startColor = r->material()->color;
    StartCoroutine(BlinkDeath());
}

void EnemyDeathEffect::Paint(const Color& c) {
    enemyRenderer.With([&](Renderer& r) { r.material()->color = c; });
}

// The duration is tested only while the body shows its own colour. With 0.5 and 5 the timer reads
// 0, 1, 2 and so on at each test, giving five grey phases.
Co EnemyDeathEffect::BlinkDeath() {
    float timer = 0;
    while (true) {
        Paint(startColor);
        if (timer >= duration) {
            co_await Wait(0.1f);
            co_return;
        }
        co_await Wait(blinkInterval);
        timer += blinkInterval;
        Paint(endColor);
        co_await Wait(blinkInterval);
        timer += blinkInterval;
    }
}

} // namespace br
