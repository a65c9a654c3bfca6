/*
 * Adds the telemetry components to the shared type registry under string names. The strings are
 * written out separately, so renaming a class leaves its registered name unchanged.
 */
#include "telemetry/RegisterTelemetry.h"

#include "platform/engine/TypeRegistry.h"
#include "telemetry/AdjustCustomEvent.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/Firebasecall.h"
#include "telemetry/GAHyperBidIntegration.h"

namespace br {

void RegisterTelemetryTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<Firebasecall>("Firebasecall");
    r.Add<AnalyticsManager>("AnalyticsManager");
    r.Add<AdjustCustomEvent>("AdjustCustomEvent");
    r.Add<GAHyperBidIntegration>("GAHyperBidIntegration");
}

} // namespace br
