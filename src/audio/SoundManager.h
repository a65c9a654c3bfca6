#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace br {

template <class T> class TypeBuilder;

// A plain clip player on three sources, ungated by the player's switches. The first one made
// takes the slot; every one persists across scene loads, so it belongs on an object that
// removes its own duplicates (the catalogue's).
class SoundManager : public Component {
    static inline Ref<SoundManager> globalAccess_;

public:
    static void Register(TypeBuilder<SoundManager>& t);
    void Awake() override;

    // The first sound manager made, or empty; only the class fills it.
    static inline const Ref<SoundManager>& GlobalAccess = globalAccess_;

    Ref<AudioSource> Audio_Source_1;
    Ref<AudioSource> Audio_Source_2;
    Ref<AudioSource> My_AudioSource;
    ClipPtr Gp_Bg;
    // Kept for the scene; nothing reads it.
    ClipPtr Btn_click;

    // Plays the clip on My_AudioSource, then sets its volume and loop.
    void PlayAudioLoop(const ClipPtr& clip, float vol, bool isloop);
    // Plays Gp_Bg on My_AudioSource.
    void PlayAudio();
    // Plays the clip once on My_AudioSource (loop off).
    void PlayAudioo(const ClipPtr& clip);
    void SetVolume(float value);
    // Plays the clip on Audio_Source_1, cutting off what it played before.
    void PlayOneShotSounds(const ClipPtr& clip);
    // The same on Audio_Source_2.
    void PlayOneShotSounds1(const ClipPtr& clip);
};

} // namespace br
