/*
 * Supplies the data names of the force modes, in enum order.
 */
#include "platform/physics/ForceMode.h"

namespace br {

std::span<const char* const> EnumNames(ForceMode*) {
    static constexpr const char* kNames[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
    return kNames;
}

} // namespace br
