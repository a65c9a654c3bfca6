#pragma once
// Engine only: merges the plain models that keep still into one mesh per material and area of the
// level, so the GPU backend gets a few large draws instead of one per prop (on a software
// rasteriser every draw costs set-up work on the game's own thread). Fed each frame from what the
// scene holds: a model joins once it has kept its place, mesh and material for a while, and leaves
// the moment any of them changes (it is then drawn on its own again, and waits longer before it
// may join again).
#include <cstdint>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace br {

class FrameBuilder;

class StaticBatches {
public:
    // Frames a model must keep still before it joins; doubled each time it leaves (up to the cap).
    static constexpr int kStillFrames = 30;
    static constexpr int kMostStillFrames = 960;
    // Side of the square areas (metres, on the ground) whose models share a batch: small enough
    // that a batch out of view is culled as a whole, large enough to keep the draws few.
    static constexpr float kAreaMetres = 24;
    // Vertices a frame may merge (and so hand to the GPU anew): a level's scenery comes to rest
    // all at once, and merging it in one frame made that frame a third longer. The batches are
    // made in scene order; one is always made, however large.
    static constexpr size_t kMergedVerticesPerFrame = 6000;

    // Start of a frame's view: models that have kept still long enough join their batch.
    void Begin();
    // Offers one model for this frame (`owner` identifies it until Forget). True when a batch
    // draws it, so the caller adds no draw of its own.
    bool Offer(const void* owner, uint64_t order, const MeshPtr& mesh, const MaterialPtr& material,
               const glm::mat4& world, bool castShadows);
    // The model is gone (disabled or destroyed).
    void Forget(const void* owner);
    // After every model was offered: drops those not offered this frame, rebuilds the batches that
    // lost one and adds every batch's draw.
    void Collect(FrameBuilder& builder);
    // Drops every model and batch.
    void Clear();
    // Called with the id of every merged mesh thrown away, so its GPU copy can go too.
    std::function<void(uint64_t)> onMeshDropped;

    size_t batchCount() const { return batches_.size(); }
    // Models drawn by a batch.
    size_t batchedCount() const;

private:
    struct Key {
        const Material* material = nullptr;
        bool castShadows = true;
        int x = 0, z = 0; // area on the ground
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Member {
        MeshPtr mesh;
        MaterialPtr material;
        glm::mat4 world{1};
        bool castShadows = true;
        uint64_t order = 0; // scene order: the batch's vertices follow it
        Key key;
        int still = 0;
        int needed = kStillFrames;
        bool batched = false;
        uint64_t seen = 0;
    };
    struct Batch {
        MaterialPtr material;
        bool castShadows = true;
        std::shared_ptr<Mesh> mesh;
        bool dirty = false;
    };
    void Leave(Member& m);
    void Rebuild();

    std::unordered_map<const void*, Member> members_;
    std::unordered_map<Key, Batch, KeyHash> batches_;
    uint64_t frame_ = 0;
};

} // namespace br
