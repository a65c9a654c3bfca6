/*
 * Publishes a started marker and gives data the names of the kinds.
 */
#include "opponents/CivilianType.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

std::span<const char* const> EnumNames(Civilian*) {
    // The position is the enum value, so index 2 must stay Female1.
    static constexpr const char* kNames[] = {"Male1", "Male2", "Female1", "Female2"};
    return kNames;
}

void CivilianType::Register(TypeBuilder<CivilianType>& t) {
    t.Static("Instance", &Instance);
    t.Field("civilianType", &CivilianType::civilianType);
}

void CivilianType::Start() {
    ClaimNewest(Instance, this);
}

} // namespace br
