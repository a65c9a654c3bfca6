#pragma once
#include "platform/engine/Component.h"

namespace br {

// Carried by scenes for the game analytics' bidding integration; it has no fields and does nothing.
class GAHyperBidIntegration : public Component {};

} // namespace br
