#pragma once
#include <vector>

#include "audio/Config.h"
#include "audio/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace br {

template <class T> class TypeBuilder;

// The indexed sound and music controller the settings popup drives: music on its own object's
// source, effects as one-shots on a second source, a looping effect on a third. Music follows
// whatever its caller decides; effects follow the sound switch, vibration the vibration switch,
// each read at the call.
class AudioController : public Singleton<AudioController> {
public:
    static void Register(TypeBuilder<AudioController>& t);
    // Finds the music source on its object and starts the music if the music switch is on.
    void Start() override;

    std::vector<ClipPtr> _listSound;
    // Element 0 is the music.
    std::vector<ClipPtr> _listMusic;
    Ref<AudioSource> _drawAudioSource;
    // Found on the controller's own object when it starts.
    Ref<AudioSource> _audioSource;
    Ref<AudioSource> secondrySource;
    Ref<GameObject> highlightParticle;
    Ref<GameObject> winParticle;
    // Kept for the scene; nothing reads it.
    int _currentMusicIndex = 0;

    // Restarts the win or sparkle effect for WIN and SPARKLE whatever the sound switch says,
    // then, with sound on, plays the indexed clip over earlier ones. Not bindable (two
    // arguments); an index outside _listSound logs a warning and plays nothing.
    void PlaySound(Config::SOUND_INDEX index, float volume);
    void StopSound();
    // true: music clip 0 from its start, looping; false: stops it. Ignores the music switch.
    void PlayMusic(bool on);
    void StopMusic();
    // The device's default vibration, only while the vibration switch is on.
    void Vibrate();
    // Loops _listSound[index] on secondrySource until StopDrawSound; an index outside the list
    // logs a warning.
    void PlayDrawSound(int index);
    void StopDrawSound();

private:
    // The clip at index, or null after logging a warning.
    ClipPtr SoundAt(int index) const;
};

} // namespace br
