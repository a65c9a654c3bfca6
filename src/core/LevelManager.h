#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Holds level references of the same kinds as the level manager and publishes itself; nothing
// else reads it.
class LevelManager : public Component {
public:
    static inline Ref<LevelManager> instance;
    Ref<GameObject> pc;
    std::vector<Ref<GameObject>> levelPrefebs;
    Ref<GameObject> levelCage;
    std::vector<Ref<GameObject>> cagePositions;

    static void Register(TypeBuilder<LevelManager>& t);
    void Awake() override { ClaimNewest(instance, this); }

private:
    [[maybe_unused]] int levelNo_ = 0;
};

} // namespace br
