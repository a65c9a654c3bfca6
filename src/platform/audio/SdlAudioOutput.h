#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

struct Mix_Chunk;

namespace br {

// The sound card through SDL2_mixer: one mixer channel per voice, samples loaded per clip file on
// first play and kept while the device is open.
class SdlAudioOutput : public AudioOutput {
public:
    // Opens the default device; null (with a warning in the log) when there is none.
    static std::unique_ptr<SdlAudioOutput> Open();
    ~SdlAudioOutput() override;

    void Start(int voice, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;

private:
    SdlAudioOutput() = default;
    Mix_Chunk* Chunk(const AudioClip& clip);

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> channels_; // voice -> mixer channel
};

} // namespace br
