#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/ui/Sprite.h"

namespace br {

// In data a sprite is its name in the sprite library ("panel", "knife/3"), or null for none.
// Included by the files that register or read these fields.
template <> struct FieldCodec<SpritePtr> {
    static constexpr bool kReference = false;
    static const char* Name() { return "sprite"; }
    static nlohmann::json Get(const SpritePtr& s);
    static std::string Set(SpritePtr& s, const nlohmann::json& j, RefResolver&);
    static void Copy(SpritePtr& d, const SpritePtr& s, const RefRemap&) { d = s; }
};

} // namespace br
