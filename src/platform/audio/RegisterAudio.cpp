#include "platform/audio/RegisterAudio.h"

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
    if (validatorAdded) return;
    validatorAdded = true;
    SceneData::AddValidator([](World&, std::vector<DataError>& errors) {
        for (const std::string& f : AudioMixer::Get().faults()) errors.push_back({"sounds/mixer.json", "", f});
        auto set = synth::ReadRecipeFolder(std::string(BLADERAIL_ASSETS_DIR) + "/sounds");
        for (const std::string& f : set.faults) errors.push_back({"sounds/" + f.substr(0, f.find(':')), "", f.substr(f.find(':') + 2)});
    });
}

} // namespace br
