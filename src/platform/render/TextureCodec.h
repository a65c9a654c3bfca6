#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/render/Texture.h"

namespace br {

// Texture fields of components (an enemy's hit texture) are written like material textures (a PNG
// path under assets/ or a pattern object, see TextureLibrary) and load from the game's assets
// folder. Included by the files that register texture fields.
template <> struct FieldCodec<TexturePtr> {
    static constexpr bool kReference = false;
    static const char* Name() { return "texture"; }
    static nlohmann::json Get(const TexturePtr& t);
    static std::string Set(TexturePtr& t, const nlohmann::json& j, RefResolver&);
    static void Copy(TexturePtr& d, const TexturePtr& s, const RefRemap&) { d = s; }
};

} // namespace br
