#pragma once
#include "platform/engine/Component.h"
#include "ui/PanelActivationEvent.h"

namespace br {

template <class T> class TypeBuilder;

// Raises a panel-switch event for the buttons that forward to it.
class ButtonClickHandler : public Component {
public:
    PanelActivationEvent onPanelActivation;

    static void Register(TypeBuilder<ButtonClickHandler>& t);
    // Raises onPanelActivation with the same two values.
    void TriggerPanelActivation(const std::string& panelName, bool status);
};

} // namespace br
