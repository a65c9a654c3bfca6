#pragma once
#include <span>

namespace br {

// Freedom of one axis of a ConfigurableJoint.
enum class JointMotion {
    Locked,  // no motion along or about the axis
    Limited, // motion up to the joint's limit for that axis
    Free     // unrestricted
};

// Names of JointMotion values in data.
std::span<const char* const> EnumNames(JointMotion*);

} // namespace br
