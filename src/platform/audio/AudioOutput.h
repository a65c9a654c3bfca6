#pragma once

namespace br {

class AudioClip;

// Where voices are heard. The audio system keeps every voice's state (position, pause, end)
// itself and only tells the output what to do, so a run without a device (the null output) shows
// the same state as one with a sound card. Voice ids are the system's.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts a voice from the clip's beginning.
    virtual void Start(int voice, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
};

// No device (headless runs, tests): nothing is heard.
class NullAudioOutput : public AudioOutput {
public:
    void Start(int, const AudioClip&, bool, float) override {}
    void Stop(int) override {}
    void SetPaused(int, bool) override {}
    void SetVolume(int, float) override {}
};

} // namespace br
