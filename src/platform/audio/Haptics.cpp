/*
 * Sends short rumble pulses to one shared haptic device. Each pulse is recorded before the device
 * is looked at, so the events are the same with or without one; a null handle means none is open.
 */
#include "platform/audio/Haptics.h"

#include <SDL.h>

#include "platform/engine/ServiceEventLog.h"

namespace br {
namespace {

SDL_Haptic*& Device() {
    static SDL_Haptic* device = nullptr;
    return device;
}

void Pulse(const char* name, float strength, Uint32 ms) {
    ServiceEventLog::Record("haptic", name);
    if (SDL_Haptic* d = Device()) SDL_HapticRumblePlay(d, strength, ms);
}

} // namespace

void Haptics::Vibrate() {
    Pulse("Vibrate", 0.6f, 400);
}

void Haptics::HeavyImpact() {
    Pulse("HeavyImpact", 1.0f, 60);
}

bool Haptics::OpenDevice() {
    if (Device()) return true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return false;
    SDL_Haptic* d = SDL_HapticOpen(0);
    if (!d) return false;
    // Rumble must be initialised before pulses can play. The handle is stored only after that
    // succeeds, so a failed attempt leaves nothing open and can be repeated.
    if (SDL_HapticRumbleInit(d) != 0) {
        SDL_HapticClose(d);
        return false;
    }
    Device() = d;
    return true;
}

void Haptics::CloseDevice() {
    if (Device()) SDL_HapticClose(Device());
    Device() = nullptr;
}

} // namespace br
