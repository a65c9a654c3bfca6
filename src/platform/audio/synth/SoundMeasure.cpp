/*
 * Measures the level and spectral balance of a mono signal. Measure takes peak, clipped count and
 * RMS straight from the samples, then pads them with zeros, runs one FFT over the whole and sums
 * the power of the bins into four bands.
 */
#include "platform/audio/synth/SoundMeasure.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace br::synth {

namespace {
// In-place radix-2 transform; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    size_t n = a.size();
    // Puts the elements in bit-reversed order, with j as the mirror of i. For n = 8, index 1 swaps
    // with 4 and 3 with 6; the test i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        double angle = -2 * std::numbers::pi / static_cast<double>(len);
        std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

float Db(double v) {
    // The floor avoids the logarithm of zero and meets the curve there, as 1e-6 is -120 dB.
    return v > 1e-6 ? static_cast<float>(20 * std::log10(v)) : -120.0f;
}
} // namespace

SoundMeasure Measure(const std::vector<float>& samples, float sampleRate) {
    SoundMeasure m;
    if (samples.empty()) return m;
    double sumSquares = 0;
    for (float s : samples) {
        float a = std::fabs(s);
        m.peak = std::max(m.peak, a);
        if (a >= 1.0f) ++m.clipped;
        sumSquares += static_cast<double>(s) * s;
    }
    m.peakDb = Db(m.peak);
    m.rmsDb = Db(std::sqrt(sumSquares / static_cast<double>(samples.size())));
    // Rounds up to the power of two Fft needs: 3000 samples give 4096 bins.
    size_t n = 1;
    while (n < samples.size())
        n <<= 1;
    std::vector<std::complex<double>> spectrum(n);
    for (size_t i = 0; i < samples.size(); ++i)
        spectrum[i] = samples[i];
    Fft(spectrum);
    std::array<double, 4> band{};
    // Bin 0 is the constant offset, not sound, and for real input the upper half mirrors the
    // lower.
    for (size_t k = 1; k < n / 2; ++k) {
        double hz = static_cast<double>(k) * sampleRate / static_cast<double>(n);
        size_t b = 0;
        // A bin exactly on an edge goes to the band above, so 200 Hz counts in band 1.
        while (b < SoundMeasure::kBandEdges.size() && hz >= SoundMeasure::kBandEdges[b])
            ++b;
        band[b] += std::norm(spectrum[k]);
    }
    double total = band[0] + band[1] + band[2] + band[3];
    if (total > 0)
        for (size_t b = 0; b < 4; ++b)
            m.bandShare[b] = static_cast<float>(band[b] / total);
    return m;
}

} // namespace br::synth
