#pragma once
#include "platform/engine/Component.h"
#include "ui/PanelActivationEvent.h"

namespace br {

template <class T> class TypeBuilder;

// Raises a panel-switch event for the buttons that forward to it.
class ButtonClickHandler : public Component {
public:
    // Raised with a panel's name and whether to show (true) or hide it.
    PanelActivationEvent onPanelActivation;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<ButtonClickHandler>& t);
    // Raises onPanelActivation with the same two values.
    void TriggerPanelActivation(const std::string& panelName, bool status);
};

} // namespace br
