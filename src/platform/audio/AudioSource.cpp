/*
 * Turns a source's settings and commands into voices of its world's audio system. The source
 * itself keeps only the main voice's id and a paused flag; the system tracks positions and
 * endings, so the id can outlive its voice, and the system ignores ids it no longer has. One-shots
 * are not remembered here but reached by their owner. Setters store their value even when there is
 * no system, and the next voice started picks it up.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioMixerGroupCodec.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {

void AudioSource::Register(TypeBuilder<AudioSource>& t) {
    t.Property<ClipPtr>("clip", &AudioSource::clip, &AudioSource::SetClip)
        .Property<float>("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Property<bool>("loop", &AudioSource::loop, &AudioSource::SetLoop)
        .Property<bool>("mute", &AudioSource::mute, &AudioSource::SetMute)
        .Property<AudioMixerGroup>("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup,
                                   &AudioSource::SetOutputAudioMixerGroup)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("pitch", &AudioSource::pitch)
        .Property<bool>("isPlaying", &AudioSource::isPlaying, &AudioSource::SetPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop);
}

AudioSystem* AudioSource::System() const {
    // Sources outside a live world (templates, data being loaded) have no sound.
    if (!gameObject().liveInternal()) return nullptr;
    return &world().GetSystem<AudioSystem>();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::SetClip(ClipPtr clip) {
    // Setting the same clip again leaves it playing, and one-shots go on sounding when the clip
    // changes.
    if (clip != clip_ && mainVoice_)
        if (AudioSystem* s = System()) s->StopVoice(mainVoice_), mainVoice_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioSystem* s = System()) s->RefreshVolumesOf(*this);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioSystem* s = System(); s && mainVoice_) s->SetVoiceLoop(mainVoice_, loop);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (AudioSystem* s = System()) s->RefreshVolumesOf(*this);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup group) {
    group_ = std::move(group);
    if (AudioSystem* s = System()) s->RefreshVolumesOf(*this);
}

void AudioSource::Play() {
    AudioSystem* s = System();
    if (!s) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("cannot play a disabled audio source on \"" + gameObject().name() + "\"");
        return;
    }
    // Resuming is enough if the main voice still exists. Otherwise, say when only one-shots had
    // been paused, those go on and the clip starts from its beginning below. UnPause also clears
    // the flag, which StartVoice would copy into the new voice.
    if (paused_) {
        UnPause();
        if (s->VoiceActive(mainVoice_)) return;
    }
    if (mainVoice_) s->StopVoice(mainVoice_);
    // Without a clip this yields 0, which stands for no main voice.
    mainVoice_ = s->StartVoice(*this, clip_, loop_, 1);
}

void AudioSource::Pause() {
    // Set even when nothing is playing: a one-shot started afterwards then begins paused and waits
    // for UnPause.
    paused_ = true;
    if (AudioSystem* s = System()) s->PauseVoicesOf(*this, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioSystem* s = System()) s->PauseVoicesOf(*this, false);
}

void AudioSource::Stop() {
    paused_ = false;
    mainVoice_ = 0;
    if (AudioSystem* s = System()) s->StopVoicesOf(*this);
}

void AudioSource::PlayOneShot(const ClipPtr& clip, float volumeScale) {
    AudioSystem* s = System();
    if (!s || !clip || !isActiveAndEnabled()) return;
    // The scale has no upper bound here, and negative values become 0. The id is dropped, so the
    // one-shot can only be reached through the calls that act on all of the owner's voices.
    s->StartVoice(*this, clip, false, std::max(0.0f, volumeScale));
}

bool AudioSource::isPlaying() const {
    AudioSystem* s = world().FindSystem<AudioSystem>();
    return s && !paused_ && s->AnyVoiceOf(*this);
}

void AudioSource::SetPlaying(bool play) {
    // Checked before Play, so writing to a disabled source is ignored without Play's warning.
    if (!isActiveAndEnabled()) return;
    if (play)
        Play();
    else
        Stop();
}

float AudioSource::time() const {
    AudioSystem* s = world().FindSystem<AudioSystem>();
    return s ? s->VoicePosition(mainVoice_) : 0.0f;
}

} // namespace br
