/*
 * Spins a finish-line part by a fixed turn on each update, if one is set.
 */
#include "opponents/FinishAnimations.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void FinishAnimations::Register(TypeBuilder<FinishAnimations>& t) {
    t.Field("rotor", &FinishAnimations::rotor);
    t.Field("PS", &FinishAnimations::PS);
}

void FinishAnimations::Update() {
    GameObject* r = rotor.Get();
    if (!r) return;
    Transform& t = r->transform();
    // Multiplying on the right turns about the rotor's own axis, even when it is tilted.
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
}

} // namespace br
