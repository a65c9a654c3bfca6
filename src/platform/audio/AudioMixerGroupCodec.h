#pragma once
#include <string>

#include "platform/audio/AudioMixerGroup.h"
#include "platform/engine/FieldCodec.h"

namespace br {

// In data a group is its name ("Music"), or null for none.
// Included by the files that register or read these fields.
template <> struct FieldCodec<AudioMixerGroup> {
    static constexpr bool kReference = false;
    static const char* Name() { return "audio mixer group"; }
    static nlohmann::json Get(const AudioMixerGroup& g) {
        return g.name.empty() ? nlohmann::json() : nlohmann::json(g.name);
    }
    static std::string Set(AudioMixerGroup& g, const nlohmann::json& j, RefResolver&);
    static void Copy(AudioMixerGroup& d, const AudioMixerGroup& s, const RefRemap&) { d = s; }
};

} // namespace br
