/*
 * Makes the Animator component and the animation data check known to the engine.
 */
#include "platform/anim/RegisterAnim.h"

#include "platform/anim/AnimDataCheck.h"
#include "platform/anim/Animator.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void RegisterAnimTypes(TypeRegistry& registry) {
    if (registry.Find("Animator")) return; // already registered in this process
    registry.Add<Animator>("Animator");
    // Behind the guard above, so repeated calls add it once.
    SceneData::AddValidator(CheckAnimationData);
}

} // namespace br
