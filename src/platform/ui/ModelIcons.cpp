#include "platform/ui/ModelIcons.h"

#include <vector>

#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace br {
namespace {

constexpr int kIconSize = 256;

struct Pending {
    std::string model;
    TexturePtr texture;
};

std::vector<Pending>& Queue() {
    static std::vector<Pending> queue;
    return queue;
}

} // namespace

SpritePtr ModelIcons::Request(const std::string& model) {
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = kIconSize;
    tex->repeat = false;
    tex->rgba.assign(static_cast<size_t>(kIconSize) * kIconSize * 4, 0);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "model/" + model;
    sprite->texture = tex;
    sprite->size = {kIconSize, kIconSize};
    Queue().push_back({model, tex});
    return sprite;
}

void ModelIcons::RenderPending(World& world) {
    if (Queue().empty()) return;
    // Without a GPU there is nothing to draw the models with: the pictures stay clear until there is.
    RenderSystem& render = world.GetSystem<RenderSystem>();
    if (!render.deviceInternal()) return;
    auto pending = std::move(Queue());
    Queue().clear();
    for (Pending& p : pending) {
        GameObject* holder = world.NewObjectInternal("Icon " + p.model);
        holder->AddComponent<MeshRenderer>()->SetModel(p.model);
        TexturePtr picture = render.RenderToTexture(holder, {kIconSize, kIconSize});
        world.DiscardDetachedInternal(holder);
        p.texture->rgba = picture->rgba;
        p.texture->version++;
    }
}

} // namespace br
