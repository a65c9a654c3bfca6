#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"

namespace br {

template <class T> class TypeBuilder;

// The kill bar of the play scene: enemies removed from their groups over the level's enemies.
// The first bar created keeps the slot; encounter groups add their enemies to totalCount when
// they start, and every kill path adds one to count.
class EnemyFillBar : public Component {
public:
    // The first bar made; later ones leave it alone.
    static inline Ref<EnemyFillBar> instance;

    // The scene's value plus the enemies of every group that has started.
    int totalCount = 0;
    // Enemies taken out of their groups so far; back to 0 when the bar starts.
    int count = 0;
    // A filled image showing count / totalCount.
    Ref<Image> FillBar;

    static void Register(TypeBuilder<EnemyFillBar>& t);
    // Takes the slot if it is empty.
    void Awake() override;
    // Back to no kills.
    void Start() override;
    // Shows the progress; empty while totalCount is 0.
    void Update() override;
};

} // namespace br
