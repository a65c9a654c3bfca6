/*
 * Lists the SOUND_INDEX names in enum order, so a name's position is its value: names[8] is "WIN".
 */
#include "audio/Config.h"

namespace br {

std::span<const char* const> EnumNames(Config::SOUND_INDEX*) {
    // Static, because the returned span only points at it.
    static const char* const names[] = {"BUTTON",   "CAMERA",     "SQUEEZE_SCREAM", "CLEAN_FACE",
                                        "END_STEP", "ACNE",       "WASH_FACE",      "SPARKLE",
                                        "WIN",      "NUMBER_RUN", "DOLL_UNLOCK"};
    return names;
}

} // namespace br
