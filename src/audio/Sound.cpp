/*
 * Converts a catalogue entry to and from JSON and copies it between components. Get and Set use
 * the same eight keys, so what Get writes Set can read back; the runtime source is left out of
 * both, and Copy clears it.
 */
#include "audio/Sound.h"
#include "audio/SoundCodec.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioMixerGroupCodec.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

nlohmann::json FieldCodec<Sound>::Get(const Sound& s) {
    return {{"name", s.name},     {"clip", FieldCodec<ClipPtr>::Get(s.clip)},
            {"volume", s.volume}, {"volumeVariance", s.volumeVariance},
            {"pitch", s.pitch},   {"pitchVariance", s.pitchVariance},
            {"loop", s.loop},     {"mixerGroup", FieldCodec<AudioMixerGroup>::Get(s.mixerGroup)}};
}

// Returns an empty string on success, else a message that names the failing key.
std::string FieldCodec<Sound>::Set(Sound& s, const nlohmann::json& j, RefResolver& r) {
    if (!j.is_object()) return "expected a sound object, got " + detail::DescribeJson(j);
    // Parsing starts from a fresh entry, so a key left out gets its default (volume 0.75, say),
    // not the value s had before.
    Sound out;
    for (auto& [key, value] : j.items()) {
        std::string err;
        if (!key.empty() && key[0] == '_') continue; // a comment
        if (key == "name")
            err = FieldCodec<std::string>::Set(out.name, value, r);
        else if (key == "clip")
            err = FieldCodec<ClipPtr>::Set(out.clip, value, r);
        else if (key == "volume")
            err = FieldCodec<float>::Set(out.volume, value, r);
        else if (key == "volumeVariance")
            err = FieldCodec<float>::Set(out.volumeVariance, value, r);
        else if (key == "pitch")
            err = FieldCodec<float>::Set(out.pitch, value, r);
        else if (key == "pitchVariance")
            err = FieldCodec<float>::Set(out.pitchVariance, value, r);
        else if (key == "loop")
            err = FieldCodec<bool>::Set(out.loop, value, r);
        else if (key == "mixerGroup")
            err = FieldCodec<AudioMixerGroup>::Set(out.mixerGroup, value, r);
        else
            err = "unknown key";
        if (!err.empty()) return "\"" + key + "\": " + err;
    }
    // Reached only when every key parsed, so an error leaves s untouched. The assignment also
    // empties s.source, since out never had one.
    s = std::move(out);
    return {};
}

void FieldCodec<Sound>::Copy(Sound& d, const Sound& s, const RefRemap&) {
    d = s;
    // Without this the copy would share the original's source.
    d.source.Reset();
}

} // namespace br
