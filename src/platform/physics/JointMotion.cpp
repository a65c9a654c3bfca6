/*
 * Supplies the data names of the joint motions, in enum order.
 */
#include "platform/physics/JointMotion.h"

namespace br {

std::span<const char* const> EnumNames(JointMotion*) {
    static constexpr const char* kNames[] = {"Locked", "Limited", "Free"};
    return kNames;
}

} // namespace br
