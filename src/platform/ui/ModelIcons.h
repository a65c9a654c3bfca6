#pragma once
#include <string>

#include "platform/ui/Sprite.h"

namespace br {

class World;

// Pictures of 3D models for the interface ("model/knife_3" in data): the sprite is handed out at
// once and its pixels are rendered from the model by the next frame's interface pass, through the
// renderer's offscreen pictures. Without a GPU (headless) the pictures stay clear.
class ModelIcons {
public:
    // The sprite for a model of the assets' model folder; renders it soon.
    static SpritePtr Request(const std::string& model);
    // Renders every requested picture that has no pixels yet (the interface calls it each frame).
    static void RenderPending(World& world);
};

} // namespace br
