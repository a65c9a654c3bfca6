#pragma once
#include <array>
#include <vector>

namespace br::synth {

// How a rendered sound spreads its energy, for judging it against a phone's small speaker
// (which plays little below about 200 Hz) and for catching clipping.
struct SoundMeasure {
    // Upper edges of the bands, Hz: below 200, 200-1000, 1000-5000, above 5000.
    static constexpr std::array<float, 3> kBandEdges{200, 1000, 5000};
    // Share of the energy in each band, summing to 1 (all 0 for silence).
    std::array<float, 4> bandShare{};
    // Largest absolute sample (1 = full scale) and in dB below full scale.
    float peak = 0;
    float peakDb = -120;
    // Root mean square level in dB below full scale.
    float rmsDb = -120;
    // Samples at or beyond full scale.
    int clipped = 0;
};

// Measures mono samples at `sampleRate` (one whole-signal spectrum; costs a few milliseconds a
// second of sound).
SoundMeasure Measure(const std::vector<float>& samples, float sampleRate);

} // namespace br::synth
