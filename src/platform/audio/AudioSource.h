#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;
class AudioSystem;

// Plays clips on its object: one main clip (Play restarts it, Play on a paused source resumes
// it) and any number of one-shots on top. Pause, UnPause and Stop act on all of them; disabling
// the source stops it. Changing the clip stops the main clip, so a shared source that is given a
// new clip and played cuts off the one before. Pitch is kept but not applied.
class AudioSource : public Component {
public:
    static void Register(TypeBuilder<AudioSource>& t);
    void OnEnable() override;
    void OnDisable() override;

    bool playOnAwake = true; // plays the clip whenever the source is enabled
    float pitch = 1;

    ClipPtr clip() const { return clip_; }
    void SetClip(ClipPtr clip);
    float volume() const { return volume_; }
    // Clamped to 0..1; applies to what is playing at once.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    AudioMixerGroup outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup group);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Plays a clip once on top of whatever plays, at volume × volumeScale; never cuts anything.
    void PlayOneShot(const ClipPtr& clip, float volumeScale = 1);

    // Something of this source is sounding (not paused, not ended).
    bool isPlaying() const;
    // Writing true plays and false stops (data and scenario writes of "isPlaying").
    void SetPlaying(bool play);
    bool paused() const { return paused_; }
    // Seconds into the main clip (0 when it is not playing).
    float time() const;

private:
    AudioSystem* System() const;

    ClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    AudioMixerGroup group_;
    int mainVoice_ = 0;
    bool paused_ = false;
};

} // namespace br
