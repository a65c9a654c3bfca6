#pragma once
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace br {

template <class T> class TypeBuilder;

// The catalogue of named sounds, one per run: the first one made keeps the slot and persists
// across scene loads, later ones destroy their own object. The sound switch is read at every
// call, so turning it off silences the next sound, not one already playing.
class AudioManager : public Component {
public:
    static void Register(TypeBuilder<AudioManager>& t);
    // Claims the slot (or leaves), then gives every entry a source of its own.
    void Awake() override;

    // The catalogue, or empty; callers skip their sound when it is.
    static inline Ref<AudioManager> instance;

    AudioMixerGroup mixerGroup;
    std::vector<Sound> sounds;
    // The one source every clip of PlayOneShotSound shares.
    Ref<AudioSource> audioResource;
    std::vector<ClipPtr> hitsounds;
    std::vector<ClipPtr> headhit;
    std::vector<ClipPtr> deathhit;

    // Plays (restarts) the entry of that name; nothing at all while sound is off. "bg" is set to
    // volume 0.45 every time. An unknown name logs a warning.
    void Play(const std::string& name);
    // Pauses the entry whatever the sound switch says. An unknown name logs a warning.
    void Pause(const std::string& name);
    // Plays the clip on the shared source while sound is on, cutting off the clip before.
    void PlayOneShotSound(const ClipPtr& clip);

private:
    // The first entry of exactly that name; null after logging the warning.
    Sound* Find(const std::string& name);
};

} // namespace br
