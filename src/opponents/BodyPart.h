#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/GameObject.h"

namespace br {

// One node of a character as the get-up blender saw it when the ragdoll was let go: its world
// position and rotation then.
struct BodyPart {
    // The node; reads empty if it was destroyed since.
    Ref<GameObject> transform;
    // World position when the ragdoll was let go.
    glm::vec3 storedPosition{0};
    // World rotation when the ragdoll was let go.
    glm::quat storedRotation{1, 0, 0, 0};
};

} // namespace br
