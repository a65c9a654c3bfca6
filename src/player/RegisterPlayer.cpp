#include "player/RegisterPlayer.h"

#include "platform/engine/TypeRegistry.h"
#include "player/MoveToObject.h"
#include "player/PathTriggers.h"
#include "player/PlayerController.h"
#include "player/RayCaster.h"

namespace br {

void RegisterPlayerTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<PlayerController>("PlayerController");
    r.Add<RayCaster>("RayCaster");
    r.Add<MoveToObject>("MoveToObject");
    r.Add<PathTriggers>("PathTriggers");
}

} // namespace br
