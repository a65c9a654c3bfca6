// Renders every sound recipe to a WAV file at build time: soundgen SOUNDS_DIR OUT_DIR.
#include <filesystem>
#include <iostream>

#include "platform/audio/synth/RecipeFiles.h"
#include "platform/audio/synth/Synth.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: soundgen SOUNDS_DIR OUT_DIR\n";
        return 2;
    }
    br::synth::RecipeSet set = br::synth::ReadRecipeFolder(argv[1]);
    for (const std::string& f : set.faults) std::cerr << "soundgen: " << argv[1] << "/" << f << "\n";
    if (!set.faults.empty()) return 1;
    std::filesystem::create_directories(argv[2]);
    for (const auto& r : set.recipes) {
        std::string path = std::string(argv[2]) + "/" + r.name + ".wav";
        if (!br::synth::WriteWav(path, br::synth::Render(r, set.phonemes))) {
            std::cerr << "soundgen: cannot write " << path << "\n";
            return 1;
        }
    }
    std::cout << "soundgen: " << set.recipes.size() << " sounds in " << argv[2] << "\n";
    return 0;
}
