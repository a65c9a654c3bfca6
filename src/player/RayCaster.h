#pragma once
#include "platform/engine/TypeRegistry.h"

namespace br {

// Turns a released tap into a throw at what lies under the finger. Taps throw only once
// startRayCaster is on (the level manager's DoRaycasterEneble).
class RayCaster : public Component {
public:
    bool startRayCaster = false;

    static void Register(TypeBuilder<RayCaster>& t);
};

} // namespace br
