/*
 * Sends one heavy pulse to the haptics if vibration is on.
 */
#include "audio/HeavyImpact.h"

#include "core/UserData.h"
#include "platform/audio/Haptics.h"

namespace br {

void PlayHeavyImpact() {
    if (UserData::_isVibration == 1) Haptics::HeavyImpact();
}

} // namespace br
