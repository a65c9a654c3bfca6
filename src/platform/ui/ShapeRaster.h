#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/Sprite.h"

namespace br {

// Draws a sprite recipe: a pixel size and a list of shape layers composited in order, each
// anti-aliased from its exact distance field. Shapes: "rect" (with "radius" for rounded corners),
// "circle", "ring", "arc", "line", "polygon" and "star"; a layer has "color" or "gradient"
// [top, bottom], optional "soft" (edge blur in pixels, for shadows), "opacity" and "mode"
// ("over" or "erase"). Coordinates are pixels from the top left. Returns "" or what is wrong.
std::string DrawSpriteRecipe(const std::string& name, const nlohmann::json& recipe, Sprite& out);

} // namespace br
