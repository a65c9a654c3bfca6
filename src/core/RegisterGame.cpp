#include "core/RegisterGame.h"

#include "core/GameManager.h"
#include "core/UserData.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void RegisterGameTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<UserData>("UserData");
    r.Add<GameManager>("GameManager");
}

} // namespace br
