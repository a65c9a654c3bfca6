#pragma once

namespace br {

// Registers the ride, the tap targeting and the thrown knife with the type registry.
void RegisterPlayerTypes();

} // namespace br
