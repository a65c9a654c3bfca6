#pragma once
#include "platform/engine/TypeRegistry.h"

namespace br {

// A marker left on particle-effect objects of the scenery; no fields and no behaviour.
class PEDestoryTimed : public Component {
public:
    static void Register(TypeBuilder<PEDestoryTimed>& t);
};

} // namespace br
