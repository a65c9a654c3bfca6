#pragma once
#include "platform/engine/EventList.h"
#include "platform/ui/Selectable.h"

namespace br {

template <class T> class TypeBuilder;

// A tappable widget: a press and release over it run onClick (data bindings in binding order,
// then listeners added in code), unless it is not interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    static void Register(TypeBuilder<Button>& t);

    EventList onClick;

    void OnPointerClick(const PointerEventData& e) override;
};

} // namespace br
