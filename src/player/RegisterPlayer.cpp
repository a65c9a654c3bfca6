/*
 * Gives the type registry the seven component classes of the player code, each under its own class
 * name.
 */
#include "player/RegisterPlayer.h"

#include "platform/engine/TypeRegistry.h"
#include "player/CameraPunch.h"
#include "player/KillFeedback.h"
#include "player/MoveToObject.h"
#include "player/PathTriggers.h"
#include "player/PlayerController.h"
#include "player/RayCaster.h"
#include "player/SlowMotion.h"

namespace br {

void RegisterPlayerTypes() {
    // Taken by reference: entries added to a copy would be lost when the function returns.
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<PlayerController>("PlayerController");
    r.Add<RayCaster>("RayCaster");
    r.Add<MoveToObject>("MoveToObject");
    r.Add<PathTriggers>("PathTriggers");
    r.Add<KillFeedback>("KillFeedback");
    r.Add<CameraPunch>("CameraPunch");
    r.Add<SlowMotion>("SlowMotion");
}

} // namespace br
