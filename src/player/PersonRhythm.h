#pragma once
#include <cstdint>
#include <random>

namespace br {

struct PersonTuning;

// When a person taps: a spacing drawn between the calm bounds most of the time, now and then a
// burst of a few quick taps. Drawn from its own generator, seeded from the run's seed, so the
// game's shared generator is left alone and a run with the same seed taps the same.
class PersonRhythm {
public:
    PersonRhythm(const PersonTuning& tuning, uint32_t seed);

    // Draws the wait from one tap to the next.
    double NextSpacing();
    // A uniform draw in [0, 1), for the other choices of the person (one generator per run).
    double Chance();
    // A normal draw with mean 0 and this deviation.
    double Normal(double deviation);

private:
    const PersonTuning& tuning_;
    std::mt19937 random_;
    int burstLeft_ = 0;
    bool justBurst_ = false; // the last spacing ended a burst
};

} // namespace br
