/*
 * Makes the motion components known to the type registry, each under a text name equal to its
 * class name.
 */
#include "platform/motion/RegisterMotion.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/motion/SplineComputer.h"
#include "platform/motion/SplineFollower.h"
#include "platform/motion/TweenAnimation.h"

namespace br {

void RegisterMotionTypes(TypeRegistry& registry) {
    // Changing one of these strings changes the name the registry holds.
    registry.Add<SplineComputer>("SplineComputer");
    registry.Add<SplineFollower>("SplineFollower");
    registry.Add<TweenAnimation>("TweenAnimation");
}

} // namespace br
