#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// A marker left on objects for debugging; it has no behaviour.
class debugTransform : public Component {
public:
    // Lists the fields scene data sets.
    static void Register(TypeBuilder<debugTransform>& t);

    // Free text for whoever placed the marker.
    std::string zA;
};

} // namespace br
