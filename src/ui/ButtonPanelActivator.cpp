/*
 * Turns a click on its own button into a named panel request. Start attaches the listener, and
 * OnClick passes panelName and status to clickHandler, which raises the event.
 */
#include "ui/ButtonPanelActivator.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void ButtonPanelActivator::Register(TypeBuilder<ButtonPanelActivator>& t) {
    t.Field("clickHandler", &ButtonPanelActivator::clickHandler);
    t.Field("panelName", &ButtonPanelActivator::panelName);
    t.Field("status", &ButtonPanelActivator::status);
    t.Method("OnClick", &ButtonPanelActivator::OnClick);
}

void ButtonPanelActivator::Start() {
    button = gameObject().GetComponent<Button>();
    Ref<ButtonPanelActivator> self(this);
    // Captures a Ref instead of a raw this, as the button's listener may outlast the component.
    if (Button* b = button.Get())
        b->onClick.AddListener([self] { self.Call(&ButtonPanelActivator::OnClick); });
}

void ButtonPanelActivator::OnClick() {
    clickHandler.Call(&ButtonClickHandler::TriggerPanelActivation, panelName, status);
}

} // namespace br
