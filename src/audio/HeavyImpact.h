#pragma once

namespace br {

// One heavy-impact haptic pulse (enemy death, cage opening, the player's jump), only while the
// vibration switch reads exactly 1; the switch is read at every call.
void PlayHeavyImpact();

} // namespace br
