#pragma once

namespace br {

// Registers the telemetry types: the remote settings and event sender, the analytics manager,
// the attribution events and the game-analytics bid integration.
void RegisterTelemetryTypes();

} // namespace br
