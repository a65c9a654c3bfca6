/*
 * Keeps a boolean and its two mark graphics in step: changes pass through SetIsOnWithoutNotify,
 * SetIsOn adds the event, and Awake and field loading show the marks again.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleEventCodec.h"

namespace br {

void Toggle::Register(TypeBuilder<Toggle>& t) {
    t.Field("graphic", &Toggle::graphic)
        .Field("offGraphic", &Toggle::offGraphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Property<bool>("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowMarks();
}

void Toggle::OnFieldsLoaded() {
    ShowMarks();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Value and marks change before the event, so a listener that reads isOn() sees the new state.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowMarks();
}

void Toggle::ShowMarks() {
    // Marks are switched through their fade alpha; neither graphic is disabled.
    graphic.With([&](Graphic& g) { g.SetFadeAlpha(isOn_ ? 1.0f : 0.0f); });
    offGraphic.With([&](Graphic& g) { g.SetFadeAlpha(isOn_ ? 0.0f : 1.0f); });
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

} // namespace br
