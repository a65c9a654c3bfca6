#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// A marker left on particle-effect objects of the scenery; no fields and no behaviour.
class PEDestoryTimed : public Component {
public:
    static void Register(TypeBuilder<PEDestoryTimed>& t);
};

} // namespace br
