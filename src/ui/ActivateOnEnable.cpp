/*
 * Turns on every listed object each time the component is enabled, with no matching step on
 * disable.
 */
#include "ui/ActivateOnEnable.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void ActivateOnEnable::Register(TypeBuilder<ActivateOnEnable>& t) {
    t.Field("targets", &ActivateOnEnable::targets);
}

void ActivateOnEnable::OnEnable() {
    for (const Ref<GameObject>& o : targets)
        o.Call(&GameObject::SetActive, true);
}

} // namespace br
