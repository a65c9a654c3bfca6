#pragma once
#include <cstdint>

namespace br {

// The shared random generator of the game (process-wide, like the engine's). Deterministic for a
// seed on every platform: its own generator and distributions, not the standard library's.
class Random {
public:
    static void InitState(uint32_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float value();

private:
    static uint32_t Next();
};

} // namespace br
