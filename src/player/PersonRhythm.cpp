#include "player/PersonRhythm.h"

#include <cmath>

#include "player/PersonTuning.h"

namespace br {

PersonRhythm::PersonRhythm(const PersonTuning& tuning, uint32_t seed) : tuning_(tuning), random_(seed) {}

// The standard generator's output is the same everywhere; its distributions are not, so the
// draws are made here.
double PersonRhythm::Chance() {
    return static_cast<double>(random_() >> 8) / 16777216.0;
}

double PersonRhythm::Normal(double deviation) {
    double u = 1.0 - Chance(), v = Chance();
    return deviation * std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

double PersonRhythm::NextSpacing() {
    auto between = [&](double lo, double hi) { return lo + (hi - lo) * Chance(); };
    if (burstLeft_ > 0) {
        --burstLeft_;
        return between(tuning_.burstSpacingMin, tuning_.burstSpacingMax);
    }
    // A burst is followed by at least one calm spacing (the hand rests).
    bool rested = !justBurst_;
    justBurst_ = false;
    if (rested && Chance() < tuning_.burstChance) {
        justBurst_ = true; // read again once the burst's quick spacings are drawn
        int span = tuning_.burstTapsMax - tuning_.burstTapsMin + 1;
        // The taps after this one come quick; this spacing opens the burst.
        burstLeft_ = tuning_.burstTapsMin - 1 + static_cast<int>(Chance() * span) - 1;
        return between(tuning_.burstSpacingMin, tuning_.burstSpacingMax);
    }
    return between(tuning_.spacingMin, tuning_.spacingMax);
}

} // namespace br
