/*
 * Relays a panel name and a show or hide flag to the listeners of onPanelActivation, keeping no
 * record of which panels are open.
 */
#include "ui/ButtonClickHandler.h"
#include "platform/engine/TypeRegistry.h"
#include "ui/PanelActivationEventCodec.h"

namespace br {

void ButtonClickHandler::Register(TypeBuilder<ButtonClickHandler>& t) {
    t.Field("onPanelActivation", &ButtonClickHandler::onPanelActivation);
    t.Method("TriggerPanelActivation", &ButtonClickHandler::TriggerPanelActivation);
}

void ButtonClickHandler::TriggerPanelActivation(const std::string& panelName, bool status) {
    onPanelActivation.Invoke(panelName, status);
}

} // namespace br
