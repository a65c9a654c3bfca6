#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "ui/ButtonClickHandler.h"

namespace br {

template <class T> class TypeBuilder;

// A button that shows or hides a panel by name without code of its own.
class ButtonPanelActivator : public Component {
public:
    // The button on its own object, found at the start.
    Ref<Button> button;
    // The handler that raises the panel switch.
    Ref<ButtonClickHandler> clickHandler;
    // The panel shown or hidden.
    std::string panelName;
    // Show (true) or hide (false) it.
    bool status = true;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<ButtonPanelActivator>& t);
    // Finds the button on its own object and listens to its clicks.
    void Start() override;
    // Asks the handler to switch panelName to status.
    void OnClick();
};

} // namespace br
