/*
 * Holds one 128-bit state that every draw advances, so the same seed and order of calls give the
 * same numbers. Integer and float draws share that single stream.
 */
#include "platform/engine/Random.h"

namespace br {
namespace {
// xorshift128, seeded through splitmix32 so that nearby seeds give unrelated streams.
uint32_t s[4] = {0x12345678u, 0x9abcdef0u, 0x0fedcba9u, 0x87654321u};

uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
}
} // namespace

void Random::InitState(uint32_t seed) {
    uint32_t x = seed;
    for (auto& v : s)
        v = SplitMix(x);
    // From an all-zero state the shifts and xors would yield zero forever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::Next() {
    uint32_t t = s[3];
    uint32_t first = s[0];
    s[3] = s[2];
    s[2] = s[1];
    s[1] = first;
    t ^= t << 11;
    t ^= t >> 8;
    s[0] = t ^ first ^ (first >> 19);
    return s[0];
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the span can exceed what an int holds.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    // For a span of 10 the limit is 4294967290, so the six highest draws are redrawn.
    uint64_t r;
    do
        r = Next();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 bits fit a float exactly, and 0xFFFFFF gives exactly 1.
    return static_cast<float>(Next() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace br
