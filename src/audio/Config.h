#pragma once
#include <span>

namespace br {

// Holder of the settings controller's sound indices; no members of its own.
class Config {
public:
    // Positions in AudioController::_listSound.
    enum class SOUND_INDEX : int {
        BUTTON,
        CAMERA,
        SQUEEZE_SCREAM,
        CLEAN_FACE,
        END_STEP,
        ACNE,
        WASH_FACE,
        SPARKLE,
        WIN,
        NUMBER_RUN,
        DOLL_UNLOCK,
    };
};

// The value names, so data can write "WIN" as well as 8.
std::span<const char* const> EnumNames(Config::SOUND_INDEX*);

} // namespace br
