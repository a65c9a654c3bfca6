#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Entry of the scene-per-level flow: loads the scene at the build position stored under "levelno".
class LoadCurrentLevel : public Component {
public:
    // The build position last loaded; read from "levelno" (default 1) at the start.
    int LevelNo = 1;
    // Lists the fields scene data sets.
    static void Register(TypeBuilder<LoadCurrentLevel>& t);
    // Reads "levelno" and loads the scene at that build position.
    void Start() override;
};

// A data asset naming a level scene; nothing in the game reads it.
struct LevelData {
    // The level scene's name.
    std::string sceneName;
    // Its position in the build's scene list.
    int buildIndex = 0;
};

} // namespace br
