#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Ref.h"

namespace br {

// One entry of the sound catalogue. Volume, pitch, their variances and the entry's own mixer
// group are kept as authored but not applied: the catalogue plays every entry at its source's
// volume and routes it to the catalogue's group.
struct Sound {
    std::string name;
    ClipPtr clip;
    float volume = 0.75f;
    float volumeVariance = 0.1f;
    float pitch = 1.0f;
    float pitchVariance = 0.1f;
    bool loop = false;
    AudioMixerGroup mixerGroup;
    // Made by the catalogue when it is created; never read from data.
    Ref<AudioSource> source;
};

} // namespace br
