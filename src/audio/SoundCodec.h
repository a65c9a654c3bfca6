#pragma once
#include <string>

#include "audio/Sound.h"
#include "platform/engine/FieldCodec.h"

namespace br {

// In data an entry is an object with the fields above except `source`, each optional:
// {"name": "Button", "clip": "Button", "loop": false}.
// Included by the files that register or read these fields.
template <> struct FieldCodec<Sound> {
    static constexpr bool kReference = false;
    static const char* Name() { return "sound"; }
    static nlohmann::json Get(const Sound& s);
    static std::string Set(Sound& s, const nlohmann::json& j, RefResolver& r);
    // The copy makes its own source when it is created.
    static void Copy(Sound& d, const Sound& s, const RefRemap& remap);
};

} // namespace br
