#pragma once
#include <memory>
#include <string>

namespace br {

// A sound file (WAV or OGG) as the game knows it: its name, where it is and how long it plays.
// Clips are immutable and shared; the audio device loads the samples when one is first played.
class AudioClip {
public:
    std::string name;
    std::string path;
    float length = 0; // seconds
    int frequency = 0;
    int channels = 0;

    // The clip of that name: assets/sounds/NAME.ogg or .wav (or a path with its extension below
    // assets/sounds), else the synthesised NAME.wav of the build. Null with `error` set when
    // there is none or it cannot be read. Kept for the run once found.
    static std::shared_ptr<const AudioClip> Find(const std::string& name, std::string* error = nullptr);
    // Where synthesised clips are looked for (the build's sounds folder unless set).
    static void SetGeneratedDir(const std::string& dir);
    // Reads a file's format and length; null with `error` set when it is not a WAV or OGG file.
    static std::shared_ptr<const AudioClip> Open(const std::string& name, const std::string& path,
                                                 std::string* error);
};

using ClipPtr = std::shared_ptr<const AudioClip>;

} // namespace br
