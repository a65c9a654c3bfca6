/*
 * Plays clips on three separately assigned sources: one for music-like playback with volume and
 * loop control, two for effects. Each source holds one clip at a time, so a new call replaces the
 * clip on its own source and leaves the other two alone. Volume and loop settings stay on a source
 * between calls.
 */
#include "audio/SoundManager.h"

#include "platform/audio/AudioClipCodec.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {
namespace {

// Touches neither volume nor loop, so the source keeps whatever an earlier call or the scene gave
// it.
void PlayOn(const Ref<AudioSource>& source, const ClipPtr& clip) {
    source.With([&](AudioSource& s) {
        s.SetClip(clip);
        s.Play();
    });
}

} // namespace

void SoundManager::Register(TypeBuilder<SoundManager>& t) {
    t.Field("Audio_Source_1", &SoundManager::Audio_Source_1);
    t.Field("Audio_Source_2", &SoundManager::Audio_Source_2);
    t.Field("My_AudioSource", &SoundManager::My_AudioSource);
    t.Field("Gp_Bg", &SoundManager::Gp_Bg);
    t.Field("Btn_click", &SoundManager::Btn_click);
    t.Static("GlobalAccess", &SoundManager::globalAccess_);
    t.Method("PlayAudioLoop", &SoundManager::PlayAudioLoop);
    t.Method("PlayAudio", &SoundManager::PlayAudio);
    t.Method("PlayAudioo", &SoundManager::PlayAudioo);
    t.Method("PlayOneShotSounds", &SoundManager::PlayOneShotSounds);
    t.Method("PlayOneShotSounds1", &SoundManager::PlayOneShotSounds1);
    t.Method("SetVolume", &SoundManager::SetVolume);
}

void SoundManager::Awake() {
    ClaimFirst(globalAccess_, this);
    // Applies to the whole object and runs whether or not this instance got the slot.
    world().DontDestroyOnLoad(&gameObject());
}

void SoundManager::PlayAudioLoop(const ClipPtr& clip, float vol, bool isloop) {
    My_AudioSource.With([&](AudioSource& s) {
        s.SetClip(clip);
        s.Play();
        s.SetVolume(vol);
        s.SetLoop(isloop);
    });
}

// After PlayAudioLoop(clip, 0.5, true) this plays Gp_Bg looped at 0.5, as PlayOn resets neither
// setting.
void SoundManager::PlayAudio() {
    PlayOn(My_AudioSource, Gp_Bg);
}

// Turns the loop off but keeps the volume last set.
void SoundManager::PlayAudioo(const ClipPtr& clip) {
    My_AudioSource.With([&](AudioSource& s) {
        s.SetClip(clip);
        s.Play();
        s.SetLoop(false);
    });
}

// Affects My_AudioSource only; the two effect sources keep their own volume.
void SoundManager::SetVolume(float value) {
    My_AudioSource.Call(&AudioSource::SetVolume, value);
}

void SoundManager::PlayOneShotSounds(const ClipPtr& clip) {
    PlayOn(Audio_Source_1, clip);
}

void SoundManager::PlayOneShotSounds1(const ClipPtr& clip) {
    PlayOn(Audio_Source_2, clip);
}

} // namespace br
