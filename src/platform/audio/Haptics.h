#pragma once

namespace br {

// The phone's vibration motor through SDL haptics, where the device has one. Every pulse is also
// recorded as a "haptic" service event ("Vibrate" or "HeavyImpact"), so scenarios see it on
// machines without a motor. Process-wide, like the device. Callers check the vibration setting.
class Haptics {
public:
    // The device's default vibration (about 0.4 s).
    static void Vibrate();
    // The heavy-impact preset: one short, full-strength pulse.
    static void HeavyImpact();
    // Opens the first haptic device; false when there is none (pulses are then only recorded).
    static bool OpenDevice();
    static void CloseDevice();
};

} // namespace br
