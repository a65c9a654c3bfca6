#pragma once
#include <string>

#include "platform/ui/Sprite.h"

namespace br {

class UiBatch;
class World;

// Pictures of 3D models for the interface ("model/knife_3" in data): the sprite is handed out at
// once and its picture is rendered from the model, through the renderer's offscreen pictures, by
// the first frame whose interface draws it, just before that frame's interface is drawn. Until
// then it holds no pixels, so the pictures of screens not opened yet (the knife store's while a
// level is played) take no memory. Without a GPU (headless) the pictures stay empty.
class ModelIcons {
public:
    // The sprite for a model of the assets' model folder; its picture comes when it is first drawn.
    static SpritePtr Request(const std::string& model);
    // Renders the requested pictures that this frame's interface batch draws and that have no
    // pixels yet (the interface calls it each frame, after building its batch).
    static void RenderPending(World& world, const UiBatch& drawn);
};

} // namespace br
