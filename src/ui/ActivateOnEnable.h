#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Brings other objects back whenever its own object is shown: the win and lose panels bring
// the in-play menu back with them. It never hides them again.
class ActivateOnEnable : public Component {
public:
    // Activated, in order, each time this component is enabled.
    std::vector<Ref<GameObject>> targets;

    // Lists the fields scene data sets.
    static void Register(TypeBuilder<ActivateOnEnable>& t);
    // Activates every target.
    void OnEnable() override;
};

} // namespace br
