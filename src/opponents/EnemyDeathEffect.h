#pragma once
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/render/Renderer.h"

namespace br {

template <class T> class TypeBuilder;

// Makes a dead body blink grey: from the moment it starts, the renderer's colour swaps between
// its own and grey every blinkInterval until duration has passed, ending on its own colour.
class EnemyDeathEffect : public Component {
public:
    // The dead body's renderer (its own material copy is changed).
    Ref<Renderer> enemyRenderer;
    // Half period of the blink, seconds.
    float blinkInterval = 0.5f;
    // How long the blink lasts, seconds.
    float duration = 5.0f;

    static void Register(TypeBuilder<EnemyDeathEffect>& t);
    // Starts the blink.
    void Start() override;

private:
    Co BlinkDeath();
    void Paint(const Color& c);

    Color startColor;
    Color endColor{135 / 255.0f, 130 / 255.0f, 130 / 255.0f, 1};
};

} // namespace br
