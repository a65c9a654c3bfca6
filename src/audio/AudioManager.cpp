#include "audio/AudioManager.h"

#include "audio/SoundCodec.h"
#include "core/UserData.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioMixerGroupCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {
namespace {

// The background loop sits under the other sounds whatever its source was left at.
constexpr float kBackgroundVolume = 0.45f;

} // namespace

void AudioManager::Register(TypeBuilder<AudioManager>& t) {
    t.Field("mixerGroup", &AudioManager::mixerGroup);
    t.Field("sounds", &AudioManager::sounds);
    t.Field("audioResource", &AudioManager::audioResource);
    t.Field("hitsounds", &AudioManager::hitsounds);
    t.Field("headhit", &AudioManager::headhit);
    t.Field("deathhit", &AudioManager::deathhit);
    t.Static("instance", &AudioManager::instance);
    t.Method("Play", &AudioManager::Play);
    t.Method("Pause", &AudioManager::Pause);
    t.Method("PlayOneShotSound", &AudioManager::PlayOneShotSound);
}

void AudioManager::Awake() {
    if (!ClaimFirst(instance, this)) {
        world().Destroy(&gameObject());
        return;
    }
    world().DontDestroyOnLoad(&gameObject());
    for (Sound& s : sounds) {
        auto* source = gameObject().AddComponent<AudioSource>();
        // Catalogue sources play only when asked, also after their object is re-enabled.
        source->playOnAwake = false;
        source->SetClip(s.clip);
        source->SetLoop(s.loop);
        source->SetOutputAudioMixerGroup(mixerGroup);
        // The level music may be started by the music controller, which shares this source: it
        // plays at the level-music volume whichever path starts it.
        if (s.name == "bg") source->SetVolume(kBackgroundVolume);
        s.source = source;
    }
}

Sound* AudioManager::Find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    Log::Warning("Sound: " + name + " not found!");
    return nullptr;
}

void AudioManager::Play(const std::string& name) {
    if (UserData::_isSound != 1) return;
    Sound* s = Find(name);
    if (!s) return;
    if (s->name == "bg") s->source.Call(&AudioSource::SetVolume, kBackgroundVolume);
    s->source.Call(&AudioSource::Play);
}

void AudioManager::Pause(const std::string& name) {
    if (Sound* s = Find(name)) s->source.Call(&AudioSource::Pause);
}

void AudioManager::PlayOneShotSound(const ClipPtr& clip) {
    if (UserData::_isSound != 1) return;
    audioResource.With([&](AudioSource& source) {
        source.SetClip(clip);
        source.Play();
    });
}

} // namespace br
