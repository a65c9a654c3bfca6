#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Entry of the scene-per-level flow: loads the scene at the build position stored under "levelno".
class LoadCurrentLevel : public Component {
public:
    int LevelNo = 1;
    static void Register(TypeBuilder<LoadCurrentLevel>& t);
    void Start() override;
};

// A data asset naming a level scene; nothing in the game reads it.
struct LevelData {
    std::string sceneName;
    int buildIndex = 0;
};

} // namespace br
