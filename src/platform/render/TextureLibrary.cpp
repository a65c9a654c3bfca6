/*
 * Loads textures from image files or painted patterns and caches them by description, so equal
 * descriptions share one texture. The codec reads component fields through the game's library and
 * writes a texture back from its source text.
 */
#include "platform/render/TextureLibrary.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/TextureCodec.h"
#include "platform/render/TexturePatterns.h"

namespace br {

TexturePtr TextureLibrary::Get(const nlohmann::json& desc, std::string& error) {
    // An object's dump has its keys sorted, so the same pattern written in another key order finds
    // the same entry.
    std::string key = desc.is_string() ? desc.get<std::string>() : desc.dump();
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    TexturePtr t;
    if (desc.is_string()) {
        t = LoadImageFile(assetsDir_ + "/" + key, error);
        if (t) t->source = key;
    } else if (desc.is_object()) {
        t = PaintPattern(desc, error);
    } else {
        error = "expected a PNG path or a pattern object, got " + detail::DescribeJson(desc);
    }
    // Failures are not cached, so a later call tries again.
    if (t) cache_[key] = t;
    return t;
}

TexturePtr TextureLibrary::White() {
    // Built on the first call and shared by all callers, so changing its pixels would show
    // wherever it is used.
    static const TexturePtr white = [] {
        auto t = std::make_shared<Texture>();
        t->width = t->height = 4;
        t->rgba.assign(4 * 4 * 4, 255);
        t->smooth = false;
        return t;
    }();
    return white;
}

nlohmann::json FieldCodec<TexturePtr>::Get(const TexturePtr& t) {
    if (!t) return nullptr;
    if (t->source.empty()) return "(made in code)";
    // With exceptions off, malformed text gives a discarded value instead of throwing.
    if (t->source.starts_with("{")) return nlohmann::json::parse(t->source, nullptr, false);
    return t->source;
}

std::string FieldCodec<TexturePtr>::Set(TexturePtr& t, const nlohmann::json& j, RefResolver&) {
    if (j.is_null()) {
        t.reset();
        return {};
    }
    std::string error;
    // Loaded apart from `t`, so a failure leaves the field's present texture in place.
    TexturePtr loaded = RenderAssets::ForGame().textures().Get(j, error);
    if (!loaded) return error;
    t = std::move(loaded);
    return {};
}

} // namespace br
