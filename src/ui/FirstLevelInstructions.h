#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Shows the instruction panel with the rules when the first level starts (stored level 0, as on
// a fresh install); the first tap that hits something closes it (RayCaster). Put it after the
// PanelManager, which hides the panel when it starts.
class FirstLevelInstructions : public Component {
public:
    // Lists nothing: the component has no data.
    static void Register(TypeBuilder<FirstLevelInstructions>& t);
    // Opens the instruction panel when the stored level is 0.
    void Start() override;
};

} // namespace br
