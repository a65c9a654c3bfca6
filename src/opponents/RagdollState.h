#pragma once
#include <span>

namespace br {

// Where the get-up blender is: animated, lying as a ragdoll, or blending back to the animation.
enum class RagdollState { animated = 0, ragdolled = 1, blendToAnim = 2 };

// Names of the states in data, in value order.
std::span<const char* const> EnumNames(RagdollState*);

} // namespace br
