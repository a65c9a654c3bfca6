#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/Texture.h"

namespace br {

// Paints a texture from a pattern description, e.g.
//   { "pattern": "bricks", "colors": ["#b5654a", "#e8d8c4"], "rows": 8, "columns": 4, "size": 128 }
// Patterns: solid, checker, stripes, bricks, planks, noise, grid, gradient, circle (a soft disc
// for particles). Null with `error` naming the key when the description is wrong.
TexturePtr PaintPattern(const nlohmann::json& desc, std::string& error);

} // namespace br
