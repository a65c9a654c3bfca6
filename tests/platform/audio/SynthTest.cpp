/*
 * Feeds small recipes to the synthesiser as JSON text and checks what comes out: note frequencies,
 * faults that name their place, the times of the notes and the rendered samples. Most of the
 * recipe tests go through Read, which parses the text and, unless the caller asks for the fault,
 * expects there to be none. The last tests read the game's own sound folder and listen to the
 * haptic event log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "platform/audio/Haptics.h"
#include "platform/audio/synth/RecipeFiles.h"
#include "platform/audio/synth/Synth.h"
#include "platform/engine/ServiceEventLog.h"

namespace br::synth {
namespace {

using nlohmann::json;

// Without an error pointer the recipe must be free of faults; with one, the fault text goes to the
// caller and an empty string means success. The table holds the single phoneme "aa", so a recipe
// that uses any other name is a fault.
SoundRecipe Read(const std::string& text, std::string* error = nullptr) {
    SoundRecipe r;
    PhonemeTable phonemes;
    phonemes["aa"] = Phoneme{};
    std::string e = ReadRecipe("test", json::parse(text), phonemes, r);
    if (error)
        *error = e;
    else
        EXPECT_EQ(e, "");
    return r;
}

// Five octaves below A4 halves 440 five times: 440 / 32 = 13.75 for A-1, so the minus is read as
// part of the octave. A name that can't be read gives 0 and not a nearby note.
TEST(Synth, NoteNamesAreEqualTemperament) {
    EXPECT_FLOAT_EQ(NoteFrequency("A4"), 440);
    EXPECT_NEAR(NoteFrequency("C4"), 261.626f, 0.01f);
    EXPECT_NEAR(NoteFrequency("C#4"), NoteFrequency("Db4"), 0.001f);
    EXPECT_NEAR(NoteFrequency("A-1"), 13.75f, 0.001f);
    for (const char* bad : {"H2", "C", "C#", "4C", "Cx4"})
        EXPECT_EQ(NoteFrequency(bad), 0) << bad;
}

// Indices in a fault's place count from zero: the "notch" filter sits in the second layer and is
// reported under /layers/1. A misspelt key such as "lenght" is a fault too, so it can't be dropped
// in silence.
TEST(Synth, FaultsNameTheirPlaceInTheRecipe) {
    struct Case {
        const char* recipe;
        const char* fault;
    };
    for (Case c :
         {Case{R"({"layers": []})", "/layers: needs at least one layer"},
          Case{R"({"layers": [{"wave": "kazoo"}]})", "/layers/0/wave: unknown wave"},
          Case{R"({"layers": [{"env": {"decay": "long"}}]})", "/layers/0/env/decay: must be a number"},
          Case{R"({"layers": [{}, {"filter": {"type": "notch"}}]})", "/layers/1/filter/type"},
          Case{R"({"layers": [{"note": "Q9"}]})", "/layers/0/note"},
          Case{R"({"layers": [{"wave": "voice", "phonemes": [["zz", 0.1]]}]})", "unknown phoneme \"zz\""},
          Case{R"({"length": 0.5, "lenght": 1, "layers": [{}]})", "/lenght: unknown key"}}) {
        std::string error;
        Read(c.recipe, &error);
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.recipe << " gave " << error;
    }
}

TEST(Synth, PatternsAndRepeatsMakeTheNotes) {
    SoundRecipe r = Read(R"({"tempo": 120, "layers": [
        {"env": {"attack": 0.01, "decay": 0.1, "sustain": 0.5}, "pattern": {"steps": "C4 - . E4+G4 | x", "repeat": 2}},
        {"repeat": {"count": 3, "every": 0.25}}]})");
    const auto& notes = r.layers[0].events;
    // At 120 bpm a sixteenth lasts 0.125 s and the bar line takes no time. The five steps start at
    // 0, 0.125, 0.25, 0.375 and 0.5, so the chord falls at 0.375 and the repeat at 0.625.
    ASSERT_EQ(notes.size(), 8u);           // C4, E4, G4, x per repeat
    EXPECT_FLOAT_EQ(notes[0].gate, 0.25f); // held over a second sixteenth at 120 bpm
    EXPECT_FLOAT_EQ(notes[1].at, 0.375f);
    EXPECT_FLOAT_EQ(notes[4].at, 0.625f); // the second repeat starts after five steps
    EXPECT_FLOAT_EQ(notes[3].freq, 440);  // "x" plays the layer's own frequency
    ASSERT_EQ(r.layers[1].events.size(), 3u);
    EXPECT_FLOAT_EQ(r.layers[1].events[2].at, 0.5f);
}

TEST(Synth, RenderingIsRepeatableNormalisedAndLoopsWithoutASeam) {
    // The saw note starts at 0.4 and lasts 0.3, so it runs past the 0.5 s length; that tail is
    // what the loop has to carry over to its start.
    SoundRecipe r = Read(R"({"length": 0.5, "gain": 0.8, "loop": true, "reverb": {"mix": 0.3},
        "layers": [{"wave": "saw", "freq": 110, "filter": {"type": "lowpass", "freq": 900}, "env": {"attack": 0.01, "decay": 0.3},
                    "at": 0.4, "dur": 0.3}, {"wave": "noise", "env": {"decay": 0.05}}]})");
    std::vector<float> a = Render(r, {}), b = Render(r, {});
    ASSERT_EQ(a.size(), static_cast<size_t>(0.5 * kSampleRate));
    EXPECT_EQ(a, b);
    float peak = 0, step = 0;
    // Starting at 1 gives each sample a neighbour before it, so step ends as the largest jump
    // inside the clip, the measure for the jump at the wrap.
    for (size_t i = 1; i < a.size(); ++i)
        peak = std::max(peak, std::abs(a[i])), step = std::max(step, std::abs(a[i] - a[i - 1]));
    EXPECT_NEAR(peak, 0.8f, 1e-4f);
    // The note ringing past the end continues at the start: the wrap is no bigger a jump than any other.
    EXPECT_LE(std::abs(a.front() - a.back()), step);
}

TEST(Synth, EveryGameSoundHasARecipe) {
    RecipeSet set = ReadRecipeFolder(std::string(BLADERAIL_ASSETS_DIR) + "/sounds");
    EXPECT_TRUE(set.faults.empty()) << set.faults.front();
    std::set<std::string> names;
    for (const auto& r : set.recipes)
        names.insert(r.name);
    for (const char* n :
         {"bg", "Button", "KnifeThrow", "hitplatform", "BoxHit", "Explosion", "StartMovement", "GunShot",
          "HeadHit", "TakeDamage3", "jump", "ReachLine", "Clap", "GameWin", "GameOver", "letsgo", "unlocked"})
        EXPECT_TRUE(names.count(n)) << n;
    std::ifstream in(std::string(BLADERAIL_ASSETS_DIR) + "/sounds/lists.json");
    json lists = json::parse(in);
    // Entries of lists.json that are not arrays are passed over by looping over an empty array in
    // their place.
    for (auto& [list, clips] : lists.items())
        for (auto& c : clips.is_array() ? clips : json::array())
            EXPECT_TRUE(names.count(c.get<std::string>())) << list << ": " << c;
}

TEST(Haptics, PulsesAreRecordedAsHapticEvents) {
    std::vector<std::string> seen;
    int id = ServiceEventLog::Recorded().Add(
        [&](const ServiceEvent& e) { seen.push_back(e.sink + ":" + e.name); });
    Haptics::Vibrate();
    Haptics::HeavyImpact();
    // The listener holds a reference to the local vector, so it must be removed before the test
    // returns.
    ServiceEventLog::Recorded().Remove(id);
    EXPECT_EQ(seen, (std::vector<std::string>{"haptic:Vibrate", "haptic:HeavyImpact"}));
}

} // namespace
} // namespace br::synth
