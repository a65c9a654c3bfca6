#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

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

} // namespace br
