/*
 * Hands out sprites whose textures start empty and fills them later from offscreen renders.
 * Request queues the texture and returns at once; RenderPending, given the batch about to be
 * drawn, renders the queued models whose textures appear in it and leaves the others waiting. The
 * queue is one static list shared by all worlds, so a request needs no renderer.
 */
#include "platform/ui/ModelIcons.h"

#include <unordered_set>
#include <vector>

#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UiBatch.h"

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
    tex->width = tex->height = kIconSize; // no pixels until the picture is rendered
    tex->repeat = false;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "model/" + model;
    sprite->texture = tex;
    sprite->size = {kIconSize, kIconSize};
    Queue().push_back({model, tex});
    return sprite;
}

void ModelIcons::RenderPending(World& world, const UiBatch& drawn) {
    if (Queue().empty()) return;
    // Without a GPU there is nothing to draw the models with: the pictures stay empty.
    RenderSystem& render = world.GetSystem<RenderSystem>();
    if (!render.deviceInternal()) return;
    std::unordered_set<const Texture*> used;
    for (const UiBatch::Quad& q : drawn.quads())
        used.insert(q.texture.get());
    for (const UiBatch::Triangle& t : drawn.triangles())
        used.insert(t.texture.get());
    std::vector<Pending> now, later;
    for (Pending& p : Queue())
        (used.count(p.texture.get()) ? now : later).push_back(std::move(p));
    // The queue is replaced before rendering starts, so a Request made meanwhile joins the waiting
    // ones instead of being lost.
    Queue() = std::move(later);
    for (Pending& p : now) {
        GameObject* holder = world.NewObjectInternal("Icon " + p.model);
        holder->AddComponent<MeshRenderer>()->SetModel(p.model);
        TexturePtr picture = render.RenderToTexture(holder, {kIconSize, kIconSize});
        world.DiscardDetachedInternal(holder);
        // The pixels go into the Texture that the sprite already holds, so a sprite handed out
        // earlier gets its picture; the raised version marks the changed content.
        p.texture->rgba = std::move(picture->rgba);
        p.texture->version++;
    }
}

} // namespace br
