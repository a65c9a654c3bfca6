#pragma once
#include <string>
#include <vector>

#include "platform/audio/synth/SoundRecipe.h"

namespace br::synth {

// The sound recipes of a folder (NAME.json each) with the phoneme table beside them.
struct RecipeSet {
    PhonemeTable phonemes;
    std::vector<SoundRecipe> recipes;
    std::vector<std::string> faults; // "file: /json/path: what is wrong"
};

// Reads `soundsDir`/phonemes.json and every `soundsDir`/recipes/*.json, in name order.
RecipeSet ReadRecipeFolder(const std::string& soundsDir);

} // namespace br::synth
