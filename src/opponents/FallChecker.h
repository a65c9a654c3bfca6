#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class PlayerController;

// A trigger volume (its own collider) that kills any living enemy whose body falls into it:
// a kill for the enemy's group whose only clear action is the player's MoveForward.
class FallChecker : public Component {
public:
    // The player, found when it starts; moved on when the fall clears its stop.
    Ref<PlayerController> pc;

    static void Register(TypeBuilder<FallChecker>& t);
    // Finds the player.
    void Start() override;
    // Reacts to colliders tagged "Enemy" or "Head" of a living enemy inside a group.
    void OnTriggerEnter(Collider& other) override;
};

} // namespace br
