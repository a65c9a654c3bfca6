#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/render/Texture.h"

namespace br {

// A picture for images: a texture (or part of one), its native size in canvas units and the
// border kept unstretched when the image is sliced. Immutable once made; shared by pointer.
struct Sprite {
    std::string name;
    TexturePtr texture;
    glm::vec2 uvMin{0, 0}, uvMax{1, 1};
    glm::vec2 size{0, 0};
    glm::vec4 border{0, 0, 0, 0}; // left, bottom, right, top, in canvas units
};

using SpritePtr = std::shared_ptr<const Sprite>;

// In data a sprite is its name in the sprite library ("panel", "knife/3"), or null for none.
template <> struct FieldCodec<SpritePtr> {
    static constexpr bool kReference = false;
    static const char* Name() { return "sprite"; }
    static nlohmann::json Get(const SpritePtr& s);
    static std::string Set(SpritePtr& s, const nlohmann::json& j, RefResolver&);
    static void Copy(SpritePtr& d, const SpritePtr& s, const RefRemap&) { d = s; }
};

} // namespace br
