/*
 * Turns phoneme tables and sound recipes from JSON into plain structs, filling in defaults and
 * checking ranges. A Reader pairs a JSON object with its path, and nested readers share one error
 * string, so the first fault is kept while reading goes on; an empty string means success.
 * ReadRecipe reads the common settings and hands each layer to ReadLayer, which expands a note
 * list, a step pattern or a single note, plus any repeats, into a flat list of events. Random
 * variation depends only on the recipe's seed and the layer's index.
 */
#include "platform/audio/synth/SoundRecipe.h"

#include <cmath>
#include <cstdint>
#include <sstream>

namespace br::synth {
namespace {

// Small deterministic generator: recipes give the same sound on every machine.
struct Rng {
    uint64_t s;
    // The + 1 turns seed 0 into state 1; a xorshift generator started at state 0 would return the
    // same value forever.
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    float Next() { // -1..1
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        // Uses 24 bits, which a float holds exactly: 0 maps to -1, 0x800000 to 0 and 0xFFFFFF to
        // just under 1.
        return static_cast<float>((s >> 11) & 0xFFFFFF) / static_cast<float>(0x800000) - 1.0f;
    }
};

// Reads values out of one JSON object, remembering the first fault with its path.
struct Reader {
    // Held by reference, so the JSON document must outlive the reader.
    const nlohmann::json& j;
    std::string path;
    // Shared with the readers made by Sub, which is how a fault deep inside a layer reaches
    // ReadRecipe.
    std::string& error;

    bool ok() const { return error.empty(); }
    void Fail(const std::string& key, const std::string& what) {
        if (error.empty()) error = path + "/" + key + ": " + what;
    }
    bool Has(const char* key) const { return j.is_object() && j.contains(key); }
    // An absent key gives the default without a range check. An out-of-range number is returned as
    // it stands, not clamped; the recorded fault is what marks the input as bad.
    float Num(const char* key, float def, float lo = -1e9f, float hi = 1e9f) {
        if (!Has(key)) return def;
        if (!j[key].is_number()) {
            Fail(key, "must be a number");
            return def;
        }
        float v = j[key].get<float>();
        if (v < lo || v > hi) {
            std::ostringstream s;
            s << "must be from " << lo << " to " << hi;
            Fail(key, s.str());
        }
        return v;
    }
    // The key must exist, because operator[] on a const JSON object does not create it. Callers
    // test with Object first.
    Reader Sub(const char* key) { return {j[key], path + "/" + key, error}; }
    // False both for an absent key and for one of the wrong type, but only the latter is a fault,
    // so optional blocks can be skipped with a plain if.
    bool Object(const char* key) {
        if (!Has(key)) return false;
        if (!j[key].is_object()) Fail(key, "must be an object");
        return j[key].is_object();
    }
    // Reports misspelt keys, which would otherwise leave a default in force without notice.
    void Only(std::initializer_list<const char*> keys) {
        if (!j.is_object()) return;
        for (auto& [k, v] : j.items()) {
            bool known = false;
            for (const char* key : keys)
                known = known || k == key;
            if (!known) Fail(k, "unknown key");
        }
    }
};

float Frequency(Reader& r, const nlohmann::json& v, const std::string& key) {
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) {
        // NoteFrequency returns 0 for a bad name, which falls through to the fault. The 440
        // returned there only lets reading continue.
        float f = NoteFrequency(v.get<std::string>());
        if (f > 0) return f;
    }
    r.Fail(key, "expected a frequency in Hz or a note name like \"C#4\"");
    return 440;
}

// A sweep's "to", "time" and "curve"; `own` is true when the object holds nothing else.
Sweep ReadSweep(Reader r, bool own = true) {
    Sweep s;
    if (own) r.Only({"to", "time", "curve"});
    // A filter passes own = false: it has checked its keys already, and its "to" is in Hz rather
    // than a multiplier, so the caller fills that in.
    if (own) s.to = r.Num("to", 1, 0.001f, 1000);
    s.time = r.Num("time", 0, 0, 60);
    // value() throws if "curve" is present but not a string; ReadRecipe catches that and turns it
    // into a fault.
    std::string curve = r.j.value("curve", std::string("exp"));
    if (curve != "exp" && curve != "linear") r.Fail("curve", "must be \"exp\" or \"linear\"");
    s.linear = curve == "linear";
    return s;
}

void ReadLayer(Reader r, float tempo, const PhonemeTable& phonemes, Rng& rng, Layer& l) {
    r.Only({"wave",     "freq",   "note",   "pitch",   "vibrato",  "duty",         "fm",
            "partials", "env",    "filter", "drive",   "breath",   "gain",         "at",
            "dur",      "repeat", "notes",  "pattern", "phonemes", "pitchContour", "comment"});
    // The order must match Layer::Wave, since the index is cast to the enum: "noise" at index 4
    // becomes Wave::Noise. A new wave also needs the loop bound below raised.
    static const char* const waves[] = {"sine", "triangle", "square", "saw", "noise", "pink", "fm", "voice"};
    std::string wave = r.j.value("wave", std::string("sine"));
    bool found = false;
    for (int i = 0; i < 8; ++i)
        if (wave == waves[i]) l.wave = static_cast<Layer::Wave>(i), found = true;
    if (!found) r.Fail("wave", "unknown wave \"" + wave + "\"");
    if (r.Has("freq")) l.freq = Frequency(r, r.j["freq"], "freq");
    // Read after "freq", so "note" wins when a layer gives both.
    if (r.Has("note")) l.freq = Frequency(r, r.j["note"], "note");
    if (r.Object("pitch")) l.pitch = ReadSweep(r.Sub("pitch"));
    if (r.Object("vibrato")) {
        Reader v = r.Sub("vibrato");
        v.Only({"rate", "depth"});
        l.vibratoRate = v.Num("rate", 5, 0, 50);
        l.vibratoDepth = v.Num("depth", 0.3f, 0, 24);
    }
    l.duty = r.Num("duty", 0.5f, 0.01f, 0.99f);
    if (r.Object("fm")) {
        Reader f = r.Sub("fm");
        f.Only({"ratio", "index", "decay"});
        l.fmRatio = f.Num("ratio", 2, 0, 64);
        l.fmIndex = f.Num("index", 1, 0, 100);
        l.fmDecay = f.Num("decay", 0, 0, 60);
    }
    if (r.Has("partials")) {
        if (!r.j["partials"].is_array())
            r.Fail("partials", "must be a list of [ratio, level]");
        else
            for (auto& p : r.j["partials"]) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                    r.Fail("partials", "each entry must be [ratio, level]");
                    break;
                }
                l.partials.emplace_back(p[0].get<float>(), p[1].get<float>());
            }
    }
    if (r.Object("env")) {
        Reader e = r.Sub("env");
        e.Only({"attack", "hold", "decay", "sustain", "release"});
        l.env.attack = e.Num("attack", l.env.attack, 0, 30);
        l.env.hold = e.Num("hold", 0, 0, 60);
        l.env.decay = e.Num("decay", l.env.decay, 0.001f, 60);
        l.env.sustain = e.Num("sustain", 0, 0, 1);
        l.env.release = e.Num("release", l.env.release, 0.001f, 30);
    }
    if (r.Object("filter")) {
        Reader f = r.Sub("filter");
        f.Only({"type", "freq", "to", "time", "curve", "q"});
        std::string type = f.j.value("type", std::string("lowpass"));
        l.filter.kind = type == "lowpass"    ? FilterSpec::Kind::Lowpass
                        : type == "highpass" ? FilterSpec::Kind::Highpass
                        : type == "bandpass" ? FilterSpec::Kind::Bandpass
                                             : FilterSpec::Kind::None;
        if (l.filter.kind == FilterSpec::Kind::None) f.Fail("type", "must be lowpass, highpass or bandpass");
        l.filter.freq = f.Num("freq", 1000, 10, 20000);
        l.filter.q = f.Num("q", 0.707f, 0.1f, 40);
        if (f.Has("to")) {
            l.filter.sweep = ReadSweep(f, false);
            // The sweep stores a ratio, not a frequency: from 400 Hz to 1600 Hz gives 4. This must
            // follow the ReadSweep call, which replaces the whole sweep.
            l.filter.sweep.to = f.Num("to", l.filter.freq, 10, 20000) / l.filter.freq;
        }
    }
    l.drive = r.Num("drive", 0, 0, 50);
    l.breath = r.Num("breath", 0, 0, 1);
    if (l.wave == Layer::Wave::Voice) {
        if (!r.Has("phonemes") || !r.j["phonemes"].is_array())
            r.Fail("phonemes", "a voice needs a list of [phoneme, seconds]");
        else
            for (auto& p : r.j["phonemes"]) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_number()) {
                    r.Fail("phonemes", "each entry must be [phoneme, seconds]");
                    break;
                }
                if (!phonemes.count(p[0].get<std::string>()))
                    r.Fail("phonemes", "unknown phoneme \"" + p[0].get<std::string>() + "\"");
                l.phonemes.emplace_back(p[0].get<std::string>(), p[1].get<float>());
            }
        if (r.Has("pitchContour"))
            for (auto& p : r.j["pitchContour"]) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                    r.Fail("pitchContour", "each entry must be [seconds, Hz]");
                    break;
                }
                l.pitchContour.emplace_back(p[0].get<float>(), p[1].get<float>());
            }
    }

    float gain = r.Num("gain", 1, 0, 100);
    float at = r.Num("at", 0, 0, 600);
    // Time a note needs to pass through attack, hold and decay, 0.202 s with the default envelope.
    // It is the default duration of every layer but a voice, which lasts as long as its phonemes
    // together.
    float percussive = l.env.attack + l.env.hold + l.env.decay;
    float voiceLength = 0;
    for (auto& p : l.phonemes)
        voiceLength += p.second;
    float dur = r.Num("dur", l.wave == Layer::Wave::Voice ? voiceLength : percussive, 0, 600);

    // The notes: a list, a step pattern, or one note at `at`.
    std::vector<NoteEvent> base;
    // "notes" takes precedence: a pattern in the same layer is then not read.
    if (r.Has("notes")) {
        if (!r.j["notes"].is_array())
            r.Fail("notes", "must be a list of [note, at, dur(, gain)]");
        else
            for (auto& n : r.j["notes"]) {
                if (!n.is_array() || n.size() < 3 || !n[1].is_number() || !n[2].is_number()) {
                    r.Fail("notes", "each entry must be [note, at, dur(, gain)]");
                    break;
                }
                NoteEvent e;
                e.freq = Frequency(r, n[0], "notes");
                // Note times count from the layer's start, so "at" 2 and an entry at 0.5 s sound
                // at 2.5 s. The entry's gain likewise multiplies the layer's, and counts as 1 when
                // absent or not a number.
                e.at = at + n[1].get<float>();
                e.gate = n[2].get<float>();
                e.gain = gain * (n.size() > 3 && n[3].is_number() ? n[3].get<float>() : 1.0f);
                base.push_back(e);
            }
    } else if (r.Object("pattern")) {
        Reader p = r.Sub("pattern");
        p.Only({"steps", "step", "repeat"});
        // A step defaults to a quarter of a beat, 60 / tempo / 4 seconds. Tempo 120 gives 0.125 s,
        // the same as the fallback without a tempo.
        float step = p.Num("step", tempo > 0 ? 15.0f / tempo : 0.125f, 0.001f, 10);
        int repeat = static_cast<int>(p.Num("repeat", 1, 1, 1000));
        std::string steps = p.j.value("steps", std::string());
        std::vector<std::string> tokens;
        std::istringstream in(steps);
        // Steps are separated by whitespace; a lone "|" is dropped and takes no time, so bar lines
        // can be placed freely.
        for (std::string t; in >> t;)
            if (t != "|") tokens.push_back(t);
        for (int rep = 0; rep < repeat; ++rep) {
            // Indices of the notes a "-" can lengthen. They are not pointers, because base may
            // reallocate as it grows. Starting empty in each repetition keeps a leading "-" from
            // stretching the last note of the previous pass.
            std::vector<size_t> sounding;
            for (size_t i = 0; i < tokens.size(); ++i) {
                // Repetitions follow each other without a gap: with 4 tokens and a step of 0.125
                // s, token 2 of the second pass starts 0.75 s after `at`.
                float t0 = at + step * static_cast<float>(rep * tokens.size() + i);
                const std::string& tok = tokens[i];
                if (tok == "-") {
                    // Lengthens each note of the held chord: "C4+E4 - -" with a step of 0.125 s
                    // gives both notes a gate of 0.375 s.
                    for (size_t s : sounding)
                        base[s].gate += step;
                    continue;
                }
                // Cleared before the rest is tested, so a "-" after "." lengthens nothing.
                sounding.clear();
                if (tok == ".") continue;
                std::istringstream chord(tok);
                for (std::string n; std::getline(chord, n, '+');) {
                    NoteEvent e;
                    e.at = t0;
                    e.gate = step;
                    e.gain = gain;
                    if (n == "x")
                        e.freq = l.freq;
                    else if (n == "X")
                        e.freq = l.freq, e.gain = gain * 1.4f; // accent
                    else
                        e.freq = Frequency(p, n, "steps");
                    sounding.push_back(base.size());
                    base.push_back(e);
                }
            }
        }
        // Percussive layers ring out by their envelope, not by the step.
        if (l.env.sustain == 0)
            for (auto& e : base)
                e.gate = std::max(e.gate, percussive);
    } else {
        // Filled by position, so this must keep the member order of NoteEvent: at, freq, gate,
        // gain.
        base.push_back({at, l.freq, dur, gain});
    }

    if (r.Object("repeat")) {
        Reader p = r.Sub("repeat");
        p.Only({"count", "every", "jitter", "gainJitter", "pitchJitter", "fade"});
        int count = static_cast<int>(p.Num("count", 1, 1, 10000));
        float every = p.Num("every", 0.1f, 0, 60), jitter = p.Num("jitter", 0, 0, 60);
        float gainJitter = p.Num("gainJitter", 0, 0, 1), pitchJitter = p.Num("pitchJitter", 0, 0, 24);
        float fade = p.Num("fade", 1, 0, 10);
        for (const NoteEvent& b : base)
            for (int i = 0; i < count; ++i) {
                // Each copy draws three random numbers, for time, gain and pitch in that order,
                // even where a jitter is 0. Adding, removing or reordering a draw changes the
                // sound of existing recipes.
                NoteEvent e = b;
                // Runs from 0 at the first copy to 1 at the last; a single copy gets 0, which
                // avoids dividing by zero. With count 5 and fade 0 the gains fall as 1, 0.75, 0.5,
                // 0.25, 0.
                float k = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
                e.at =
                    std::max(0.0f, b.at + every * static_cast<float>(i) + jitter * 0.5f * (rng.Next() + 1));
                // Gain jitter only makes copies quieter: 0.3 scales them by 0.7 to 1.
                e.gain = b.gain * (1 - gainJitter * 0.5f * (rng.Next() + 1)) * (1 + (fade - 1) * k);
                // Pitch jitter goes both ways, in semitones: 12 reaches from an octave below to an
                // octave above.
                e.freq = b.freq * std::exp2(pitchJitter * rng.Next() / 12);
                l.events.push_back(e);
            }
    } else {
        l.events = std::move(base);
    }
}

} // namespace

// Converts the name to a MIDI number and from there to equal temperament around A4. "A4" gives (4
// + 1) * 12 + 9 = 69 and so 440 Hz; "C4" gives 60, about 261.6 Hz. The letter must be a capital,
// since a small b after it means flat.
float NoteFrequency(const std::string& note) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0;
    int s = semis[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#')
        ++s, ++i;
    else if (note[i] == 'b')
        --s, ++i;
    // A name without an octave, such as "C#", is rejected.
    if (i >= note.size()) return 0;
    int octave = 0;
    bool neg = note[i] == '-';
    if (neg) ++i;
    if (i >= note.size()) return 0;
    for (; i < note.size(); ++i) {
        if (note[i] < '0' || note[i] > '9') return 0;
        octave = octave * 10 + (note[i] - '0');
    }
    // Octaves may be negative: "C-1" is MIDI note 0.
    if (neg) octave = -octave;
    int midi = (octave + 1) * 12 + s;
    return 440.0f * std::exp2((static_cast<float>(midi) - 69) / 12);
}

std::string ReadPhonemes(const nlohmann::json& j, PhonemeTable& out) {
    std::string error;
    if (!j.is_object()) return "/: must be an object of phonemes";
    for (auto& item : j.items()) {
        // Named copies: lambdas may not capture structured bindings with every compiler we build with.
        const std::string& name = item.key();
        const nlohmann::json& v = item.value();
        Reader r{v, "/" + name, error};
        r.Only({"formants", "bandwidths", "levels", "voice", "noise", "noiseFreq", "noiseQ", "closure",
                "comment"});
        Phoneme p;
        // An absent list keeps the defaults of Phoneme, and one of the wrong length adds a fault
        // and leaves them untouched.
        auto four = [&](const char* key, float* dst) {
            if (!r.Has(key)) return;
            const auto& a = v[key];
            if (!a.is_array() || a.size() != 4) return r.Fail(key, "must list 4 numbers");
            for (int i = 0; i < 4; ++i)
                dst[i] = a[i].get<float>();
        };
        four("formants", p.formant);
        four("bandwidths", p.bandwidth);
        four("levels", p.level);
        p.voice = r.Num("voice", 1, 0, 2);
        p.noise = r.Num("noise", 0, 0, 4);
        p.noiseFreq = r.Num("noiseFreq", 5000, 50, 20000);
        p.noiseQ = r.Num("noiseQ", 1, 0.1f, 40);
        p.closure = r.Num("closure", 0, 0, 1);
        // Stored even after a fault, so a filled table does not mean success; the returned string
        // does.
        out[name] = p;
    }
    return error;
}

std::string ReadRecipe(const std::string& name, const nlohmann::json& j, const PhonemeTable& phonemes,
                       SoundRecipe& out) {
    std::string error;
    // Direct reads such as value() and get() throw on a wrong type instead of going through
    // Reader. The handler turns that into a message, unless an earlier fault with its path is
    // already recorded.
    try {
        if (!j.is_object()) return "/: a recipe must be an object";
        Reader r{j, "", error};
        r.Only({"length", "loop", "gain", "seed", "tempo", "reverb", "layers", "comment"});
        out.name = name;
        out.length = r.Num("length", 1, 0.01f, 600);
        out.loop = j.value("loop", false);
        out.gain = r.Num("gain", 0.9f, 0.01f, 1);
        out.seed = static_cast<uint32_t>(r.Num("seed", 1, 0, 1e9f));
        float tempo = r.Num("tempo", 0, 0, 400);
        if (r.Object("reverb")) {
            Reader v = r.Sub("reverb");
            v.Only({"mix", "size", "damp"});
            out.reverbMix = v.Num("mix", 0.2f, 0, 1);
            out.reverbSize = v.Num("size", 0.5f, 0, 1);
            out.reverbDamp = v.Num("damp", 0.5f, 0, 1);
        }
        if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
            return "/layers: needs at least one layer";
        // Stops after the first layer with a fault.
        for (size_t i = 0; i < j["layers"].size() && error.empty(); ++i) {
            // Each layer has its own generator, so changing the repeats of one leaves the
            // variation in the others alone. Seed 1 and layer 2 start from 7921. The order of
            // layers matters, as the index is part of the seed.
            Rng rng(out.seed * 7919u + static_cast<uint32_t>(i));
            Layer l;
            ReadLayer({j["layers"][i], "/layers/" + std::to_string(i), error}, tempo, phonemes, rng, l);
            out.layers.push_back(std::move(l));
        }
    } catch (const nlohmann::json::exception& e) {
        if (error.empty()) error = std::string("a value has the wrong type (") + e.what() + ")";
    }
    return error;
}

} // namespace br::synth
