#include "core/RegisterGame.h"

#include "core/GameManager.h"
#include "core/UserData.h"
#include "platform/engine/TypeRegistry.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/Firebasecall.h"

namespace br {

void RegisterGameTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<UserData>("UserData");
    r.Add<GameManager>("GameManager");
    r.Add<Firebasecall>("Firebasecall");
    r.Add<AnalyticsManager>("AnalyticsManager");
}

} // namespace br
