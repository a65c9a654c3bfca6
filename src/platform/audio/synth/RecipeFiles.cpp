/*
 * Loads a sound folder into one RecipeSet, collecting problems as text instead of stopping at the
 * first bad file. The phoneme table is read first because voice layers are checked against it.
 * Each recipe file then ends up either as a recipe or as one entry in the faults.
 */
#include "platform/audio/synth/RecipeFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace br::synth {
namespace {

bool ReadJson(const std::filesystem::path& p, nlohmann::json& out, std::string& error) {
    std::ifstream in(p);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    try {
        out = nlohmann::json::parse(in);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

} // namespace

RecipeSet ReadRecipeFolder(const std::string& soundsDir) {
    namespace fs = std::filesystem;
    RecipeSet set;
    fs::path dir(soundsDir);
    nlohmann::json j;
    std::string error;
    if (!ReadJson(dir / "phonemes.json", j, error))
        set.faults.push_back("phonemes.json: " + error);
    else if (error = ReadPhonemes(j, set.phonemes); !error.empty())
        set.faults.push_back("phonemes.json: " + error);

    std::vector<fs::path> files;
    std::error_code ec;
    // Given an error code, opening a missing folder does not throw: the loop simply has nothing to
    // visit and the code is reported afterwards.
    for (auto& e : fs::directory_iterator(dir / "recipes", ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) set.faults.push_back("recipes/: " + ec.message());
    // Directory order is unspecified; sorting keeps recipes and faults in the same order on every
    // machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string name = f.stem().string();
        std::string where = "recipes/" + f.filename().string() + ": ";
        SoundRecipe r;
        if (!ReadJson(f, j, error))
            set.faults.push_back(where + error);
        else if (error = ReadRecipe(name, j, set.phonemes, r); !error.empty())
            set.faults.push_back(where + error);
        else
            set.recipes.push_back(std::move(r));
    }
    return set;
}

} // namespace br::synth
