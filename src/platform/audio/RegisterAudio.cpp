/*
 * Adds the AudioSource component to a type registry and, once per process, hooks in a validator
 * that turns faults in the audio data into DataError entries. The validator draws on three sources
 * in turn: the faults held by the mixer, a fresh read of the recipe folder, and the clip names in
 * lists.json. None of that work happens at registration; it runs when the validators do.
 */
#include "platform/audio/RegisterAudio.h"

#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/synth/RecipeFiles.h"
#include "platform/engine/SceneData.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void RegisterAudioTypes(TypeRegistry& r) {
    r.Add<AudioSource>("AudioSource");

    // The mixer file and every sound recipe join --validate.
    static bool validatorAdded = false;
    // The component goes into each registry passed in, but the validator is added through a static
    // call, so a second one would report each fault twice.
    if (validatorAdded) return;
    validatorAdded = true;
    SceneData::AddValidator([](World&, std::vector<DataError>& errors) {
        for (const std::string& f : AudioMixer::Get().faults())
            errors.push_back({"sounds/mixer.json", "", f});
        auto set = synth::ReadRecipeFolder(std::string(BLADERAIL_ASSETS_DIR) + "/sounds");
        // Faults read "file: /json/path: what is wrong" (the path is missing for unreadable files).
        for (const std::string& f : set.faults) {
            // For example "recipes/a.json: /layers/0/wave: unknown wave" becomes the file
            // "recipes/a.json", the path "/layers/0/wave" and the message "unknown wave".
            size_t colon = f.find(": ");
            std::string file = f.substr(0, colon),
                        rest = colon == std::string::npos ? "" : f.substr(colon + 2), path;
            if (size_t at = rest.find(": "); !rest.empty() && rest[0] == '/' && at != std::string::npos)
                path = rest.substr(0, at), rest = rest.substr(at + 2);
            errors.push_back({"sounds/" + file, path, rest});
        }
        // The clip lists name clips that must exist.
        std::ifstream in(std::string(BLADERAIL_ASSETS_DIR) + "/sounds/lists.json");
        // With exceptions turned off, a missing or malformed file yields a discarded value, which
        // is not an object and so ends up in the fault below.
        nlohmann::json lists = nlohmann::json::parse(in, nullptr, false);
        if (!lists.is_object())
            errors.push_back({"sounds/lists.json", "", "not a JSON object"});
        else
            for (auto& [list, clips] : lists.items()) {
                if (!clips.is_array()) continue;
                for (size_t i = 0; i < clips.size(); ++i) {
                    std::string why;
                    // For an entry that is not a string, Find is never called and `why` stays
                    // empty, which selects the general message.
                    if (!clips[i].is_string() || !AudioClip::Find(clips[i].get<std::string>(), &why))
                        errors.push_back({"sounds/lists.json", "/" + list + "/" + std::to_string(i),
                                          why.empty() ? "expected a clip name" : why});
                }
            }
    });
}

} // namespace br
