/*
 * Holds the list of voices as the true state and passes changes on to the output, which is never
 * asked anything back. Sources start and stop voices by id, Render moves them forward and drops
 * those that ended, and volumes are worked out from the owner whenever they are sent. Ids count up
 * from 1, leaving 0 for no voice. Voices point to their owner without owning it, so a source's
 * voices must be stopped before it is destroyed.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/engine/World.h"

namespace br {

AudioSystem::AudioSystem(World& world) : EngineSystem(world), output_(std::make_unique<NullAudioOutput>()) {
    for (auto& [name, def] : AudioMixer::Get().groups())
        groupVolumes_[name] = def.volume;
    appPaused_ = world.applicationPaused();
    pauseSubscription_ = world.applicationPause.Add([this](bool paused) {
        appPaused_ = paused;
        // Voices paused by their own source are skipped, otherwise resuming the application would
        // set them sounding.
        for (const Voice& v : voices_)
            if (!v.paused) output_->SetPaused(v.id, paused);
    });
}

AudioSystem::~AudioSystem() {
    // The callback captures this object, so it must be removed before the object goes.
    world().applicationPause.Remove(pauseSubscription_);
    for (const Voice& v : voices_)
        output_->Stop(v.id);
}

bool AudioSystem::OpenDevice() {
    auto device = SdlAudioOutput::Open();
    if (!device) return false;
    SetOutput(std::move(device));
    return true;
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    for (const Voice& v : voices_)
        output_->Stop(v.id);
    output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
    // Music already playing when the device opens (after the first frame) goes on; one-shots
    // started before are too short to matter.
    for (Voice& v : voices_) {
        // A skipped one-shot keeps its voice and counts on to its end, so its source still reports
        // it as playing.
        if (!v.loop) continue;
        output_->Start(v.id, *v.clip, true, VolumeOf(v));
        v.startedLooping = true;
        if (v.paused || appPaused_) output_->SetPaused(v.id, true);
    }
}

void AudioSystem::Render() {
    if (appPaused_) return;
    double dt = world().time().unscaledDeltaTime;
    std::vector<int> ended;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        v.position += dt;
        double length = v.clip->length;
        if (v.position < length) continue;
        if (v.loop && length > 0) {
            // The remainder carries over: at 1.95 s of a 2 s clip, a frame of 0.1 s leads to 0.05
            // s, and a frame longer than the clip wraps correctly too. A clip of length 0 is ended
            // instead, since it has no remainder to take.
            v.position = std::fmod(v.position, length);
            // Looping was switched on after the start: the output starts over, looping now.
            if (!v.startedLooping) output_->Start(v.id, *v.clip, true, VolumeOf(v)), v.startedLooping = true;
        } else {
            ended.push_back(v.id);
        }
    }
    // Stopped after the loop because StopVoice erases from the list being walked.
    for (int id : ended)
        StopVoice(id);
}

float AudioSystem::GroupVolume(const std::string& group) const {
    auto it = groupVolumes_.find(group);
    return it == groupVolumes_.end() ? 1.0f : it->second;
}

void AudioSystem::SetGroupVolume(const std::string& group, float volume) {
    groupVolumes_[group] = std::clamp(volume, 0.0f, 1.0f);
    // Refreshes all voices, since the group may be a parent of the one a voice is routed to.
    for (const Voice& v : voices_)
        output_->SetVolume(v.id, VolumeOf(v));
}

float AudioSystem::EffectiveVolume(const AudioMixerGroup& group) const {
    float volume = 1;
    std::string at = group.name;
    // A group at 0.5 under a parent at 0.8 gives 0.4. A name without a definition ends the chain,
    // and the guard bounds it at 64 groups.
    for (size_t guard = 0; !at.empty() && guard < 64; ++guard) {
        volume *= GroupVolume(at);
        const AudioMixer::GroupDef* def = AudioMixer::Get().Find(at);
        at = def ? def->parent : std::string();
    }
    return volume;
}

float AudioSystem::VolumeOf(const Voice& v) const {
    const AudioSource& s = *v.owner;
    // Muting only silences: the voice keeps advancing and can end meanwhile.
    return s.mute() ? 0.0f : s.volume() * v.volumeScale * EffectiveVolume(s.outputAudioMixerGroup());
}

int AudioSystem::StartVoice(const AudioSource& owner, const ClipPtr& clip, bool loop, float volumeScale) {
    if (!clip) return 0;
    Voice v{++nextId_, &owner, clip, loop, loop, volumeScale};
    v.paused = owner.paused();
    voices_.push_back(v);
    output_->Start(v.id, *clip, loop, VolumeOf(v));
    if (v.paused || appPaused_) output_->SetPaused(v.id, true);
    return v.id;
}

void AudioSystem::StopVoice(int voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    output_->Stop(voice);
    voices_.erase(it);
}

void AudioSystem::StopVoicesOf(const AudioSource& owner) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owner != &owner) return false;
        output_->Stop(v.id);
        return true;
    });
}

void AudioSystem::PauseVoicesOf(const AudioSource& owner, bool paused) {
    for (Voice& v : voices_)
        if (v.owner == &owner && v.paused != paused) {
            v.paused = paused;
            // While the application is paused only the flag changes; the resume callback then
            // restarts just the voices whose flag is clear.
            if (!appPaused_) output_->SetPaused(v.id, paused);
        }
}

void AudioSystem::SetVoiceLoop(int voice, bool loop) {
    // The output is not told. Render acts at the clip's end, restarting the voice as looping or
    // stopping it.
    for (Voice& v : voices_)
        if (v.id == voice) v.loop = loop;
}

void AudioSystem::RefreshVolumesOf(const AudioSource& owner) {
    for (const Voice& v : voices_)
        if (v.owner == &owner) output_->SetVolume(v.id, VolumeOf(v));
}

const AudioSystem::Voice* AudioSystem::Find(int id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

float AudioSystem::VoicePosition(int voice) const {
    const Voice* v = Find(voice);
    return v ? static_cast<float>(v->position) : 0.0f;
}

bool AudioSystem::AnyVoiceOf(const AudioSource& owner) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.owner == &owner; });
}

} // namespace br
