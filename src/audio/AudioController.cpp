/*
 * Plays music, indexed effects and one looping effect through three source references, each kind
 * with its own stop call. Start fetches the music source and begins the music if its switch is on;
 * after that the callers drive everything. Both effect paths take their clip from SoundAt, which
 * turns an index outside the list into a warning and a null clip. PlayMusic and PlayDrawSound read
 * no switch, so their callers must decide.
 */
#include "audio/AudioController.h"

#include <string>

#include "core/UserData.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/Haptics.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace br {
namespace {

// Off and on again, so a particle effect plays from its beginning.
void Restart(const Ref<GameObject>& effect) {
    effect.With([](GameObject& o) {
        // An inactive effect needs only the switching on.
        if (o.activeInHierarchy()) o.SetActive(false);
        o.SetActive(true);
    });
}

} // namespace

void AudioController::Register(TypeBuilder<AudioController>& t) {
    t.Field("_listSound", &AudioController::_listSound);
    t.Field("_listMusic", &AudioController::_listMusic);
    t.Field("_drawAudioSource", &AudioController::_drawAudioSource);
    t.Field("_audioSource", &AudioController::_audioSource);
    t.Field("secondrySource", &AudioController::secondrySource);
    t.Field("highlightParticle", &AudioController::highlightParticle);
    t.Field("winParticle", &AudioController::winParticle);
    t.Field("_currentMusicIndex", &AudioController::_currentMusicIndex);
    t.Static("Instance", &AudioController::m_Instance);
    t.Method("PlaySound", &AudioController::PlaySound);
    t.Method("StopSound", &AudioController::StopSound);
    t.Method("PlayMusic", &AudioController::PlayMusic);
    t.Method("StopMusic", &AudioController::StopMusic);
    t.Method("Vibrate", &AudioController::Vibrate);
    t.Method("PlayDrawSound", &AudioController::PlayDrawSound);
    t.Method("StopDrawSound", &AudioController::StopDrawSound);
}

void AudioController::Start() {
    // Replaces whatever the registered field was given, so the music source is the one on this
    // object.
    _audioSource = gameObject().GetComponent<AudioSource>();
    if (UserData::_isMusic == 1)
        PlayMusic(true);
    else
        _audioSource.Call(&AudioSource::Stop);
}

ClipPtr AudioController::SoundAt(int index) const {
    // The sign is tested before the cast, which would turn -1 into a huge position. With 11 clips,
    // 10 is the last valid index.
    if (index >= 0 && index < static_cast<int>(_listSound.size()))
        return _listSound[static_cast<size_t>(index)];
    Log::Warning("AudioController: no sound at index " + std::to_string(index));
    return nullptr;
}

void AudioController::PlaySound(Config::SOUND_INDEX index, float volume) {
    if (index == Config::SOUND_INDEX::WIN) Restart(winParticle);
    if (index == Config::SOUND_INDEX::SPARKLE) Restart(highlightParticle);
    if (UserData::_isSound != 1) return;
    // The enum value is the list position: WIN is 8 and plays _listSound[8], so the list must keep
    // the enum's order.
    if (ClipPtr clip = SoundAt(static_cast<int>(index)))
        _drawAudioSource.Call(&AudioSource::PlayOneShot, clip, volume);
}

void AudioController::StopSound() {
    _drawAudioSource.Call(&AudioSource::Stop);
}

void AudioController::PlayMusic(bool on) {
    _audioSource.With([&](AudioSource& music) {
        // Handled before the list is checked, so stopping works without any music clip.
        if (!on) {
            music.Stop();
            return;
        }
        if (_listMusic.empty()) {
            Log::Warning("AudioController: no music clip");
            return;
        }
        // Element 0 is read at every start, so a clip LevelMusic puts there is used from the next
        // call on.
        music.SetClip(_listMusic[0]);
        music.SetLoop(true);
        music.Play();
    });
}

void AudioController::StopMusic() {
    _audioSource.Call(&AudioSource::Stop);
}

void AudioController::Vibrate() {
    if (UserData::_isVibration == 1) Haptics::Vibrate();
}

void AudioController::PlayDrawSound(int index) {
    // Looked up before the source is touched, so an index outside the list leaves a running loop
    // alone.
    ClipPtr clip = SoundAt(index);
    if (!clip) return;
    secondrySource.With([&](AudioSource& s) {
        s.SetClip(clip);
        s.SetLoop(true);
        s.Play();
    });
}

void AudioController::StopDrawSound() {
    secondrySource.With([](AudioSource& s) {
        s.SetLoop(false);
        s.Stop();
    });
}

} // namespace br
