#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/Texture.h"

namespace br {

// Textures named in data, loaded once per assets folder and shared. A description is a PNG path
// relative to the assets folder ("textures/wood.png") or a pattern object (see PaintPattern).
// Shared textures are read-only by agreement: code that wants to paint makes its own Texture.
class TextureLibrary {
public:
    explicit TextureLibrary(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
    // Null with `error` set when the file or pattern is bad.
    TexturePtr Get(const nlohmann::json& desc, std::string& error);
    // A 4 x 4 white texture: what an untextured material samples.
    static TexturePtr White();

private:
    std::string assetsDir_;
    std::map<std::string, TexturePtr> cache_;
};

} // namespace br
