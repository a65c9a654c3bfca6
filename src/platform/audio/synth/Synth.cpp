/*
 * Renders a sound recipe offline into one mono buffer. Render sizes the buffer for the longest
 * ringing note, then has RenderNote or RenderVoiceNote add each note into it. Each note starts
 * with its own oscillator phase, filter state and noise generator, so notes share nothing but the
 * buffer they sum into. The whole mix then passes through folding or trimming, reverb, DC removal,
 * an end fade for one-shots and normalising. That order matters, because each stage works on the
 * finished result of the one before. WriteWav is independent and turns such samples into a 16-bit
 * file.
 */
#include "platform/audio/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace br::synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kFs = static_cast<float>(kSampleRate);

struct Noise {
    uint32_t s;
    // The odd multiplier and the offset wrap modulo 2^32 and give different seeds different
    // states, so neighbouring seeds do not start with neighbouring values.
    explicit Noise(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    float White() {
        // One xorshift step. Dividing by 2^31 maps the 32-bit state to 0..2, and subtracting 1
        // centres it: a state of 2^31 gives 0.
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
    // Paul Kellet's economical pink filter.
    float b0 = 0, b1 = 0, b2 = 0;
    float Pink() {
        float w = White();
        b0 = 0.99765f * b0 + w * 0.0990460f;
        b1 = 0.96300f * b1 + w * 0.2965164f;
        b2 = 0.57000f * b2 + w * 1.0526913f;
        return (b0 + b1 + b2 + w * 0.1848f) * 0.25f;
    }
};

// Topology-preserving state-variable filter (stable under fast cutoff sweeps).
struct Svf {
    float ic1 = 0, ic2 = 0;
    float low = 0, band = 0, high = 0;
    // Advances the filter by one sample and leaves all three responses in low, band and high. The
    // cutoff stops at 0.45 of the sample rate (19845 Hz) because the tangent grows without bound
    // towards half the rate. q must not be zero. The band output peaks at a gain of about q, which
    // RenderVoiceNote divides out again.
    void Run(float x, float fc, float q) {
        fc = std::clamp(fc, 10.0f, kFs * 0.45f);
        float g = std::tan(3.14159265f * fc / kFs), k = 1.0f / q;
        float a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        float v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2, band = v1, high = x - k * v1 - v2;
    }
};

// Correction that rounds off a waveform's jump over one sample on each side of the phase wrap, to
// reduce aliasing. t is the phase in 0..1 and dt the phase step per sample. At t = 0 it gives -1,
// so a saw at -1 minus the correction lands on 0, midway through its jump.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Returns a factor for the base frequency, going from 1 to s.to over s.time and then staying
// there. Halfway to 0.5, the linear form gives 0.75 and the exponential one about 0.71, an even
// glide in pitch.
float SweepAt(const Sweep& s, float t) {
    if (s.time <= 0 || s.to == 1) return 1;
    float k = std::min(t / s.time, 1.0f);
    return s.linear ? 1 + (s.to - 1) * k : std::pow(s.to, k);
}

struct EnvelopeRun {
    const Envelope& e;
    float gate;
    // Negative means the level at the gate has not been worked out yet.
    float atGate = -1;
    float Level(float t) {
        auto held = [&](float u) {
            if (u < e.attack) return e.attack > 0 ? u / e.attack : 1.0f;
            u -= e.attack;
            if (u < e.hold) return 1.0f;
            u -= e.hold;
            // The factor 5 leaves exp(-5), about 0.7%, of the distance to sustain after e.decay
            // seconds.
            return e.sustain + (1 - e.sustain) * std::exp(-5 * u / e.decay);
        };
        if (t < gate) return held(t);
        // The release starts from the level actually reached, not from sustain, so a short note
        // does not jump. With an attack of 0.1 and a gate of 0.05 it falls from 0.5.
        if (atGate < 0) atGate = held(gate);
        return atGate * std::exp(-5 * (t - gate) / e.release);
    }
    // At 1.3 release times about 0.15% of the gate level is left, so cutting the note here is
    // hardly audible. Render repeats this formula when it sizes its buffer.
    float End() const { return gate + e.release * 1.3f; }
};

// Adds one sung or spoken note to out. A saw mixed with breath noise excites four parallel
// band-pass filters, and a separately filtered noise supplies the hiss. Phonemes play back to
// back, and the last one holds until the n samples are done.
void RenderVoiceNote(const Layer& l, const NoteEvent& ev, const PhonemeTable& table, Noise& noise, float* out,
                     size_t n) {
    struct Seg {
        const Phoneme* p;
        float start, dur;
    };
    std::vector<Seg> segs;
    float t0 = 0;
    for (auto& [name, dur] : l.phonemes) {
        segs.push_back({&table.at(name), t0, dur});
        t0 += dur;
    }
    if (segs.empty()) return;
    // The contour is in absolute Hz for a note at l.freq, so other notes scale it: with l.freq 200
    // and a note of 300, a contour point of 220 sounds at 330.
    float pitchScale = l.freq > 0 ? ev.freq / l.freq : 1;
    EnvelopeRun env{l.env, ev.gate};
    Svf formants[4], fric;
    float phase = 0, drift = 0;
    size_t seg = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kFs;
        while (seg + 1 < segs.size() && t >= segs[seg + 1].start)
            ++seg;
        const Seg& s = segs[seg];
        const Phoneme& cur = *s.p;
        // The first phoneme has no predecessor and blends with itself, so it starts without a
        // glide.
        const Phoneme& prev = seg > 0 ? *segs[seg - 1].p : cur;
        float glide = std::min(0.045f, s.dur * 0.5f);
        float k = std::clamp((t - s.start) / glide, 0.0f, 1.0f);
        k = k * k * (3 - 2 * k);
        auto mix = [&](float a, float b) { return a + (b - a) * k; };

        float hz = l.freq;
        if (!l.pitchContour.empty()) {
            hz = l.pitchContour.front().second;
            // Later points overwrite earlier ones, so the points must be in time order. Before the
            // first and after the last point the pitch holds. Between (0, 200) and (1, 300), t =
            // 0.25 gives 225 Hz.
            for (size_t c = 1; c < l.pitchContour.size(); ++c) {
                auto [ta, ha] = l.pitchContour[c - 1];
                auto [tb, hb] = l.pitchContour[c];
                if (t >= ta) hz = t >= tb ? hb : ha + (hb - ha) * (t - ta) / std::max(1e-4f, tb - ta);
            }
        }
        drift = drift * 0.999f + noise.White() * 0.0004f; // slow natural wobble
        hz *=
            pitchScale * (1 + drift) * std::exp2(l.vibratoDepth / 12 * std::sin(kTwoPi * l.vibratoRate * t));
        float dt = hz / kFs;
        phase += dt;
        if (phase >= 1) phase -= 1;
        float saw = 2 * phase - 1 - PolyBlep(phase, dt);

        // The first part of a phoneme can be a closure: 0.4 of a 0.1 s phoneme silences the
        // sources for 40 ms. The filters still run, so the previous sound rings out instead of
        // being cut.
        bool closed = t - s.start < cur.closure * s.dur;
        float voice = closed ? 0 : mix(prev.voice, cur.voice);
        float fricAmt = closed ? 0 : mix(prev.noise, cur.noise);
        float excite = voice * (saw * (1 - l.breath) + noise.White() * l.breath * 1.5f);
        float sum = 0;
        for (int f = 0; f < 4; ++f) {
            float fc = mix(prev.formant[f], cur.formant[f]);
            float bw = mix(prev.bandwidth[f], cur.bandwidth[f]);
            formants[f].Run(excite, fc, std::max(0.5f, fc / bw));
            // Multiplying by bw / fc cancels the filter's peak gain, so the level alone sets a
            // formant's loudness. A 500 Hz formant 100 Hz wide has q 5 and is scaled by 0.2.
            sum += formants[f].band * (bw / fc) * mix(prev.level[f], cur.level[f]) * 4;
        }
        fric.Run(noise.White(), mix(prev.noiseFreq, cur.noiseFreq), mix(prev.noiseQ, cur.noiseQ));
        sum += fric.band / mix(prev.noiseQ, cur.noiseQ) * fricAmt;
        out[i] += sum * env.Level(t) * ev.gain;
    }
}

void RenderNote(const Layer& l, const NoteEvent& ev, Noise& noise, float* out, size_t n) {
    EnvelopeRun env{l.env, ev.gate};
    Svf filter;
    float phase = 0, modPhase = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kFs;
        float hz = ev.freq * SweepAt(l.pitch, t);
        if (l.vibratoDepth > 0) hz *= std::exp2(l.vibratoDepth / 12 * std::sin(kTwoPi * l.vibratoRate * t));
        // Keeps the oscillator below half the sample rate however far a sweep or vibrato pushes
        // it.
        float dt = std::min(hz / kFs, 0.49f);
        float v = 0;
        switch (l.wave) {
        case Layer::Wave::Sine:
            v = std::sin(kTwoPi * phase);
            break;
        case Layer::Wave::Triangle:
            v = 1 - 4 * std::abs(phase - 0.5f);
            break;
        case Layer::Wave::Saw:
            v = 2 * phase - 1 - PolyBlep(phase, dt);
            break;
        case Layer::Wave::Square: {
            // The square has two edges, and p2 is the phase measured from the falling one. With
            // duty 0.25, phase 0.25 gives p2 = 0, so the second correction is centred on that
            // edge.
            float p2 = phase + 1 - l.duty;
            p2 -= std::floor(p2);
            v = (phase < l.duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(p2, dt);
            break;
        }
        case Layer::Wave::Noise:
            v = noise.White();
            break;
        case Layer::Wave::Pink:
            v = noise.Pink();
            break;
        case Layer::Wave::Fm: {
            float index = l.fmIndex * (l.fmDecay > 0 ? std::exp(-3 * t / l.fmDecay) : 1.0f);
            v = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase));
            // The modulator keeps its own wrapped phase, so a fractional ratio runs on smoothly
            // across carrier cycles.
            modPhase += dt * l.fmRatio;
            modPhase -= std::floor(modPhase);
            break;
        }
        case Layer::Wave::Voice:
            break;
        }
        for (auto [ratio, level] : l.partials)
            v += level * std::sin(kTwoPi * std::fmod(phase * ratio, 1.0f));
        phase += dt;
        phase -= std::floor(phase);
        if (l.filter.kind != FilterSpec::Kind::None) {
            filter.Run(v, l.filter.freq * SweepAt(l.filter.sweep, t), l.filter.q);
            v = l.filter.kind == FilterSpec::Kind::Lowpass    ? filter.low
                : l.filter.kind == FilterSpec::Kind::Highpass ? filter.high
                                                              : filter.band;
        }
        // Dividing by tanh(1 + drive) keeps an input of 1 at 1 while quieter parts rise: with
        // drive 3, 0.25 becomes about 0.76.
        if (l.drive > 0) v = std::tanh(v * (1 + l.drive)) / std::tanh(1 + l.drive);
        out[i] += v * env.Level(t) * ev.gain;
    }
}

// A small Schroeder reverb (Freeverb's comb and all-pass lengths).
struct Reverb {
    struct Comb {
        std::vector<float> buf;
        size_t i = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> buf;
        size_t i = 0;
    };
    Comb combs[6];
    AllPass passes[2];
    float feedback, damp;
    // A size of 0..1 gives a feedback of 0.7..0.98. It must stay below 1 or the combs would not
    // die away.
    Reverb(float size, float dampAmount) : feedback(0.7f + 0.28f * size), damp(dampAmount * 0.4f) {
        const int lens[6] = {1116, 1188, 1277, 1356, 1422, 1491};
        for (int c = 0; c < 6; ++c)
            combs[c].buf.assign(lens[c], 0);
        passes[0].buf.assign(556, 0);
        passes[1].buf.assign(441, 0);
    }
    // Returns only the wet signal. Six parallel combs build the echoes, each repeat duller through
    // store, and two all-passes in series thicken them. The shortest comb delays the first output
    // by 1116 samples, about 25 ms.
    float Run(float x) {
        float y = 0;
        for (Comb& c : combs) {
            float o = c.buf[c.i];
            c.store = o * (1 - damp) + c.store * damp;
            c.buf[c.i] = x * 0.015f + c.store * feedback;
            c.i = (c.i + 1) % c.buf.size();
            y += o;
        }
        for (AllPass& a : passes) {
            float b = a.buf[a.i];
            a.buf[a.i] = y + b * 0.5f;
            a.i = (a.i + 1) % a.buf.size();
            y = b - y;
        }
        return y;
    }
};

} // namespace

std::vector<float> Render(const SoundRecipe& recipe, const PhonemeTable& phonemes) {
    size_t length = static_cast<size_t>(std::lround(recipe.length * kFs));
    float tail = 0;
    for (const Layer& l : recipe.layers)
        for (const NoteEvent& e : l.events)
            tail = std::max(tail, e.at + e.gate + l.env.release * 1.3f);
    size_t total = std::max(length, static_cast<size_t>(tail * kFs) + 1);
    std::vector<float> buf(total, 0.0f);
    for (size_t li = 0; li < recipe.layers.size(); ++li) {
        const Layer& l = recipe.layers[li];
        for (size_t ei = 0; ei < l.events.size(); ++ei) {
            const NoteEvent& e = l.events[ei];
            size_t start = static_cast<size_t>(e.at * kFs);
            if (start >= total) continue;
            float end = l.wave == Layer::Wave::Voice ? std::max(e.gate, 0.0f) + l.env.release * 1.3f
                                                     : EnvelopeRun{l.env, e.gate}.End();
            size_t n = std::min(total - start, static_cast<size_t>(end * kFs) + 1);
            // Seeding by layer and event index keeps a note's noise independent of how many random
            // values other notes draw.
            Noise noise(recipe.seed * 131u + static_cast<uint32_t>(li * 7919 + ei));
            if (l.wave == Layer::Wave::Voice)
                RenderVoiceNote(l, e, phonemes, noise, &buf[start], n);
            else
                RenderNote(l, e, noise, &buf[start], n);
        }
    }
    if (recipe.loop) {
        // With a length of 44100, sample 50000 is added to sample 5900; the modulo also wraps
        // tails longer than the loop.
        for (size_t i = length; i < total; ++i)
            buf[i % length] += buf[i];
        buf.resize(length);
    } else {
        buf.resize(length);
    }
    if (recipe.reverbMix > 0) {
        Reverb rv(recipe.reverbSize, recipe.reverbDamp);
        // A loop runs through twice so the reverb's tail wraps into its start.
        if (recipe.loop)
            for (float s : buf)
                rv.Run(s);
        for (float& s : buf)
            s = s * (1 - recipe.reverbMix * 0.5f) + rv.Run(s) * recipe.reverbMix;
    }
    // Remove DC (a one-pole high-pass at about 20 Hz); a loop primes it with one pass.
    float prevIn = 0, prevOut = 0;
    const float r = 1 - kTwoPi * 20 / kFs;
    auto highPass = [&](float x) {
        float y = x - prevIn + r * prevOut;
        prevIn = x, prevOut = y;
        return y;
    };
    if (recipe.loop)
        for (float s : buf)
            highPass(s);
    for (float& s : buf)
        s = highPass(s);
    if (!recipe.loop) {
        // Fades the last 10 ms, ending on exactly zero, so a cut tail does not click. A loop is
        // left alone, as a fade would dent its seam.
        size_t fade = std::min(buf.size(), static_cast<size_t>(0.01f * kFs));
        for (size_t i = 0; i < fade; ++i)
            buf[buf.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    float peak = 0;
    for (float s : buf)
        peak = std::max(peak, std::abs(s));
    // Silence stays as it is, avoiding a division by zero. Measuring last makes the final peak
    // match recipe.gain, so note gains set only the balance.
    if (peak > 0)
        for (float& s : buf)
            s *= recipe.gain / peak;
    return buf;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // Values go out in the machine's own byte order, and WAV expects little-endian.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of headers remain, so three samples
    // give 36 + 6 = 42.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : samples) {
        // Clamping first keeps loud samples from wrapping round; -1 maps to -32767, symmetrical
        // with +1.
        auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        u16(static_cast<uint16_t>(v));
    }
    return static_cast<bool>(out);
}

} // namespace br::synth
