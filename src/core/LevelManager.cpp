/*
 * Binds the instance slot and four reference fields to their data names; the class's only
 * behaviour, claiming the slot, is in Awake.
 */
#include "core/LevelManager.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void LevelManager::Register(TypeBuilder<LevelManager>& t) {
    t.Static("instance", &instance);
    t.Field("pc", &LevelManager::pc);
    t.Field("levelPrefebs", &LevelManager::levelPrefebs);
    t.Field("levelCage", &LevelManager::levelCage);
    t.Field("cagePositions", &LevelManager::cagePositions);
}

} // namespace br
