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
    Ref<Button> button;
    Ref<ButtonClickHandler> clickHandler;
    std::string panelName;
    bool status = true;

    static void Register(TypeBuilder<ButtonPanelActivator>& t);
    // Finds the button on its own object and listens to its clicks.
    void Start() override;
    void OnClick();
};

} // namespace br
