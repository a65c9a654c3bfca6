/*
 * Start replaces LevelNo with the stored "levelno" before loading, so a value set in scene data
 * never picks the scene.
 */
#include "core/LoadCurrentLevel.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/store/PlayerPrefs.h"

namespace br {

void LoadCurrentLevel::Register(TypeBuilder<LoadCurrentLevel>& t) {
    t.Field("LevelNo", &LoadCurrentLevel::LevelNo);
}

void LoadCurrentLevel::Start() {
    LevelNo = PlayerPrefs::GetInt("levelno", 1);
    world().LoadScene(LevelNo);
}

} // namespace br
