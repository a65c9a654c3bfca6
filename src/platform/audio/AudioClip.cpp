/*
 * Turns clip names into shared descriptions holding format and length but no samples. Find looks a
 * name up in a process-wide cache, then on disk, and has Open read the first file that exists;
 * setting a data field goes through Find too, so fields naming the same clip share one object.
 * Failed lookups are not cached, so a later call looks on disk again.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/engine/TypeRegistry.h"

#include <SDL.h>
#include <filesystem>
#include <map>
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace br {
namespace {

std::string& GeneratedDir() {
    static std::string dir = BLADERAIL_SOUNDS_DIR;
    return dir;
}

std::map<std::string, ClipPtr>& Found() {
    static std::map<std::string, ClipPtr> clips;
    return clips;
}

} // namespace

void AudioClip::SetGeneratedDir(const std::string& dir) {
    GeneratedDir() = dir;
    // A cached clip may come from the old folder, so names are resolved afresh. Clips held
    // elsewhere live on through their shared pointers.
    Found().clear();
}

std::shared_ptr<const AudioClip> AudioClip::Open(const std::string& name, const std::string& path,
                                                 std::string* error) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->path = path;
    std::string ext = std::filesystem::path(path).extension().string();
    if (ext == ".ogg") {
        int err = 0;
        stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &err, nullptr);
        if (!v) {
            if (error) *error = path + ": not a readable OGG file";
            return nullptr;
        }
        stb_vorbis_info info = stb_vorbis_get_info(v);
        clip->frequency = static_cast<int>(info.sample_rate);
        clip->channels = info.channels;
        clip->length = stb_vorbis_stream_length_in_seconds(v);
        stb_vorbis_close(v);
        return clip;
    }
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &bytes)) {
        if (error) *error = path + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_FreeWAV(buf);
    clip->frequency = spec.freq;
    clip->channels = spec.channels;
    int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    // The length counts whole sample frames: 16-bit stereo has 4 bytes a frame, so 176400 bytes at
    // 44100 Hz are 44100 frames, or 1 second. The checks keep a zero frame size or rate out of the
    // divisions.
    clip->length = frameBytes > 0 && spec.freq > 0 ? static_cast<float>(bytes / frameBytes) / spec.freq : 0;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Find(const std::string& name, std::string* error) {
    auto& found = Found();
    if (auto it = found.find(name); it != found.end()) return it->second;
    namespace fs = std::filesystem;
    std::string own = std::string(BLADERAIL_ASSETS_DIR) + "/sounds/" + name;
    for (const std::string& candidate :
         {own, own + ".ogg", own + ".wav", GeneratedDir() + "/" + name + ".wav"}) {
        std::error_code ec;
        // The first regular file decides: if it cannot be read, the search ends with its error
        // instead of trying the later candidates.
        if (!fs::is_regular_file(candidate, ec)) continue;
        ClipPtr clip = Open(name, candidate, error);
        if (clip) found[name] = clip;
        return clip;
    }
    if (error) *error = "unknown audio clip \"" + name + "\"";
    return nullptr;
}

std::string FieldCodec<ClipPtr>::Set(ClipPtr& c, const nlohmann::json& j, RefResolver&) {
    if (j.is_null()) {
        c.reset();
        return {};
    }
    if (!j.is_string()) return "expected an audio clip name, got " + detail::DescribeJson(j);
    std::string error;
    ClipPtr clip = AudioClip::Find(j.get<std::string>(), &error);
    if (!clip) return error;
    // Assigned only after a successful lookup, so a bad name leaves the field's former clip in
    // place.
    c = std::move(clip);
    return {};
}

} // namespace br
