/*
 * Schedules a delayed call by method name each time it is enabled, and that call activates the
 * button. Nothing here hides the button, so the delay is visible only if the button starts
 * inactive.
 */
#include "ui/DelayActive.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void DelayActive::Register(TypeBuilder<DelayActive>& t) {
    t.Field("ClaimBtn", &DelayActive::ClaimBtn);
    t.Field("Day1", &DelayActive::Day1);
    t.Field("Day2", &DelayActive::Day2);
    t.Method("ActveBtn", &DelayActive::ActveBtn);
}

void DelayActive::OnEnable() {
    Invoke("ActveBtn", 2.0f);
}

void DelayActive::ActveBtn() {
    ClaimBtn.Call(&GameObject::SetActive, true);
}

} // namespace br
