/*
 * Names a consent status by using its number, 0 to 3, as an index.
 */
#include "platform/services/ConsentForm.h"

#include <array>

namespace br {

const char* NameOf(ConsentInformationStatus s) {
    static constexpr std::array<const char*, 4> names = {"Unknown", "NotRequired", "Required", "Obtained"};
    return names[static_cast<size_t>(s)];
}

} // namespace br
