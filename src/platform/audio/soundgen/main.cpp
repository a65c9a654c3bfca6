// Renders every sound recipe to a WAV file at build time: soundgen SOUNDS_DIR OUT_DIR.
// soundgen --measure SOUNDS_DIR prints each recipe's energy by band and its peak instead
// (the figures docs/sound.md gives for phone speakers).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/audio/synth/RecipeFiles.h"
#include "platform/audio/synth/SoundMeasure.h"
#include "platform/audio/synth/Synth.h"

namespace {
// Prints a Markdown table, one row per recipe. Each sound is rendered in memory and no file is
// written; band shares are fractions, hence the factor of 100.
void PrintMeasures(const br::synth::RecipeSet& set) {
    std::printf("| Sound | < 200 Hz | 200 Hz-1 kHz | 1-5 kHz | > 5 kHz | peak dBFS | RMS dBFS |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const auto& r : set.recipes) {
        br::synth::SoundMeasure m =
            br::synth::Measure(br::synth::Render(r, set.phonemes), br::synth::kSampleRate);
        std::printf("| `%s` | %.0f %% | %.0f %% | %.0f %% | %.0f %% | %.1f%s | %.1f |\n", r.name.c_str(),
                    m.bandShare[0] * 100, m.bandShare[1] * 100, m.bandShare[2] * 100, m.bandShare[3] * 100,
                    m.peakDb, m.clipped ? " (clips)" : "", m.rmsDb);
    }
}
} // namespace

int main(int argc, char** argv) {
    // Both forms take exactly two arguments, so after the count check argv[2] exists either way:
    // the sounds folder when measuring, the output folder otherwise.
    bool measure = argc == 3 && std::string(argv[1]) == "--measure";
    if (argc != 3) {
        std::cerr << "usage: soundgen SOUNDS_DIR OUT_DIR | soundgen --measure SOUNDS_DIR\n";
        return 2;
    }
    const char* soundsDir = measure ? argv[2] : argv[1];
    br::synth::RecipeSet set = br::synth::ReadRecipeFolder(soundsDir);
    for (const std::string& f : set.faults)
        std::cerr << "soundgen: " << soundsDir << "/" << f << "\n";
    // Every fault has been printed by now, and a single one ends the run before anything is
    // rendered, so faulty recipes never lead to a partial set of sounds.
    if (!set.faults.empty()) return 1;
    if (measure) {
        PrintMeasures(set);
        return 0;
    }
    std::filesystem::create_directories(argv[2]);
    for (const auto& r : set.recipes) {
        // The recipe name is the stem of its JSON file, so recipes/jump.json is written as
        // jump.wav.
        std::string path = std::string(argv[2]) + "/" + r.name + ".wav";
        if (!br::synth::WriteWav(path, br::synth::Render(r, set.phonemes))) {
            std::cerr << "soundgen: cannot write " << path << "\n";
            return 1;
        }
    }
    std::cout << "soundgen: " << set.recipes.size() << " sounds in " << argv[2] << "\n";
    return 0;
}
