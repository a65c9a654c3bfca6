#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Holds level references of the same kinds as the level manager and publishes itself; nothing
// else reads it.
class LevelManager : public Component {
public:
    // The newest level manager made, or empty once it is gone.
    static inline Ref<LevelManager> instance;
    // The player's rig.
    Ref<GameObject> pc;
    // The level contents, one per stored level up to the cycle.
    std::vector<Ref<GameObject>> levelPrefebs;
    // The captives' cage.
    Ref<GameObject> levelCage;
    // Where the cage stands in each level content.
    std::vector<Ref<GameObject>> cagePositions;

    // Lists the fields scene data sets.
    static void Register(TypeBuilder<LevelManager>& t);
    // Takes the instance slot from any earlier one.
    void Awake() override { ClaimNewest(instance, this); }

private:
    [[maybe_unused]] int levelNo_ = 0;
};

} // namespace br
