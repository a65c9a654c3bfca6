#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/FieldCodec.h"

namespace br {

// In data a clip is its name ("KnifeThrow", "music/theme.ogg"), or null for none.
// Included by the files that register or read these fields.
template <> struct FieldCodec<ClipPtr> {
    static constexpr bool kReference = false;
    static const char* Name() { return "audio clip"; }
    static nlohmann::json Get(const ClipPtr& c) { return c ? nlohmann::json(c->name) : nlohmann::json(); }
    static std::string Set(ClipPtr& c, const nlohmann::json& j, RefResolver&);
    static void Copy(ClipPtr& d, const ClipPtr& s, const RefRemap&) { d = s; }
};

} // namespace br
