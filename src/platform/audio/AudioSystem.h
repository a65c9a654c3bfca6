#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/EngineSystem.h"

namespace br {

class AudioSource;

// The sound of one world: every playing voice with its position, the mixer groups' volumes and
// the output. Voices advance with the frames' real time (not the time scale) and stand still
// while the application is paused, so a headless run reports the same state as a windowed one.
// Starts with the null output; the windowed application opens the device.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // Step 9: voices advance by the frame; ended ones are dropped, looping ones wrap.
    void Render() override;

    // Opens the sound card (false, keeping the null output, when there is none).
    bool OpenDevice();
    // Replaces the output (tests record what it is told); voices already playing stay silent.
    void SetOutput(std::unique_ptr<AudioOutput> output);

    // A group's own volume (1 for an unknown group); the source's volume is multiplied by the
    // volumes of its group and of every parent group.
    float GroupVolume(const std::string& group) const;
    void SetGroupVolume(const std::string& group, float volume);
    float EffectiveVolume(const AudioMixerGroup& group) const;

    // Voices (for AudioSource) ------------------------------------------------------------
    // Starts a clip for a source; returns the voice id (0 when nothing could start).
    int StartVoice(const AudioSource& owner, const ClipPtr& clip, bool loop, float volumeScale);
    void StopVoice(int voice);
    void StopVoicesOf(const AudioSource& owner);
    void PauseVoicesOf(const AudioSource& owner, bool paused);
    void SetVoiceLoop(int voice, bool loop);
    void RefreshVolumesOf(const AudioSource& owner);
    bool VoiceActive(int voice) const { return Find(voice) != nullptr; }
    // Seconds into the voice's clip; 0 for a voice that has ended.
    float VoicePosition(int voice) const;
    bool AnyVoiceOf(const AudioSource& owner) const;
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        int id;
        const AudioSource* owner;
        ClipPtr clip;
        bool loop;
        bool startedLooping; // the output was told to loop it
        float volumeScale;
        double position = 0;
        bool paused = false;
    };
    const Voice* Find(int id) const;
    float VolumeOf(const Voice& v) const;

    std::vector<Voice> voices_;
    int nextId_ = 0;
    std::unique_ptr<AudioOutput> output_;
    std::map<std::string, float> groupVolumes_;
    int pauseSubscription_ = 0;
    bool appPaused_ = false;
};

} // namespace br
