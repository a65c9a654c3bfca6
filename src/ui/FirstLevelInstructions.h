#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// Shows the instruction panel with the rules when the first level starts (stored level 0, as on
// a fresh install); the first tap that hits something closes it (RayCaster). Put it after the
// PanelManager, which hides the panel when it starts.
class FirstLevelInstructions : public Component {
public:
    static void Register(TypeBuilder<FirstLevelInstructions>& t);
    void Start() override;
};

} // namespace br
