#pragma once
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleEvent.h"

namespace br {

template <class T> class TypeBuilder;
class Graphic;

// An on/off switch: a click flips isOn (when interactable). Its look: `graphic` shows only while
// on, `offGraphic` only while off. Setting isOn raises onValueChanged when the value changes.
class Toggle : public Selectable, public PointerClickHandler {
public:
    static void Register(TypeBuilder<Toggle>& t);
    void Awake() override;
    void OnFieldsLoaded() override;

    Ref<Graphic> graphic;
    Ref<Graphic> offGraphic;
    ToggleEvent onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Changes the value and the look without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;

private:
    void ShowMarks();
    bool isOn_ = true;
};

} // namespace br
