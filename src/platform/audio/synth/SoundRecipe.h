#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace br::synth {

// A phoneme of the formant voice: four formants (frequency, bandwidth, level), how much of it is
// voiced and how much is noise (with the noise band), and an optional closure: the silent part
// of a stop consonant before its burst.
struct Phoneme {
    float formant[4] = {500, 1500, 2500, 3500};
    float bandwidth[4] = {80, 100, 140, 200};
    float level[4] = {1, 0.5f, 0.25f, 0.1f};
    float voice = 1;
    float noise = 0;
    float noiseFreq = 5000;
    float noiseQ = 1;
    float closure = 0; // fraction of the phoneme that is silent
};

// One played note of a layer: when, how high, how long the key is held, how loud.
struct NoteEvent {
    float at = 0;
    float freq = 440;
    float gate = 0.1f;
    float gain = 1;
};

// Envelope times in seconds; decay and release fall exponentially (to about -43 dB at their time).
struct Envelope {
    float attack = 0.002f, hold = 0, decay = 0.2f, sustain = 0, release = 0.05f;
};

struct Sweep {
    float to = 1;   // multiplier reached at `time`
    float time = 0; // 0: no sweep
    bool linear = false;
};

struct FilterSpec {
    enum class Kind { None, Lowpass, Highpass, Bandpass } kind = Kind::None;
    float freq = 1000;
    Sweep sweep;
    float q = 0.707f;
};

struct Layer {
    enum class Wave { Sine, Triangle, Square, Saw, Noise, Pink, Fm, Voice } wave = Wave::Sine;
    float freq = 440;
    Sweep pitch;
    float vibratoRate = 0, vibratoDepth = 0; // Hz, semitones
    float duty = 0.5f;
    float fmRatio = 2, fmIndex = 0, fmDecay = 0;   // index falls to 0 over fmDecay seconds (0: steady)
    std::vector<std::pair<float, float>> partials; // extra sine partials: frequency ratio, level
    Envelope env;
    FilterSpec filter;
    float drive = 0;
    float breath = 0;                                    // voice: aspiration noise mixed into the voicing
    std::vector<std::pair<std::string, float>> phonemes; // voice: name, seconds
    std::vector<std::pair<float, float>> pitchContour;   // voice: seconds, Hz (scaled with the note)
    std::vector<NoteEvent> events;
};

// A sound to synthesise: its layers with their notes, and the finishing steps.
struct SoundRecipe {
    std::string name;
    float length = 1;
    bool loop = false;
    float gain = 0.9f; // peak after normalising
    uint32_t seed = 1;
    float reverbMix = 0, reverbSize = 0.5f, reverbDamp = 0.5f;
    std::vector<Layer> layers;
};

using PhonemeTable = std::map<std::string, Phoneme>;

// Reads a phoneme table ({"eh": {...}, ...}); returns "" or what is wrong.
std::string ReadPhonemes(const nlohmann::json& j, PhonemeTable& out);
// Reads a recipe; every fault names its JSON path. Voice layers are checked against `phonemes`.
std::string ReadRecipe(const std::string& name, const nlohmann::json& j, const PhonemeTable& phonemes,
                       SoundRecipe& out);
// Frequency of a note name ("A4" = 440, "C#3", "Bb2"); 0 when it is not one.
float NoteFrequency(const std::string& note);

} // namespace br::synth
