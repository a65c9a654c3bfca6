#pragma once
#include <span>

namespace br {

// How Rigidbody::AddForce reads its vector.
enum class ForceMode {
    Force,         // newtons, acting over the next fixed step (mass matters)
    Acceleration,  // metres per second squared over the next fixed step (mass ignored)
    Impulse,       // newton-seconds, applied at once (mass matters)
    VelocityChange // metres per second, applied at once (mass ignored)
};

// Names of ForceMode values in data.
std::span<const char* const> EnumNames(ForceMode*);

} // namespace br
