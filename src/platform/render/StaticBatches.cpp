/*
 * Merges models that keep still into one mesh per material, shadow setting and ground area. A
 * frame runs Begin, then Offer for each model, then Collect. Begin moves models that have rested
 * long enough into batches, Offer records the current state and says whether a batch draws the
 * model, and Collect drops models that were not offered and adds the draws. Changes to a batch
 * just mark it dirty; Rebuild, run at the end of Begin and again in Collect, makes the new meshes.
 */
#include "platform/render/StaticBatches.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FrameBuilder.h"

namespace br {

size_t StaticBatches::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.material);
    h = h * 31 + static_cast<size_t>(k.castShadows);
    // The cast makes negative areas well defined: -1 becomes 4294967295.
    h = h * 1000003u + static_cast<size_t>(static_cast<uint32_t>(k.x));
    h = h * 1000003u + static_cast<size_t>(static_cast<uint32_t>(k.z));
    return h;
}

size_t StaticBatches::batchedCount() const {
    return static_cast<size_t>(
        std::count_if(members_.begin(), members_.end(), [](const auto& e) { return e.second.batched; }));
}

void StaticBatches::Clear() {
    for (const auto& [key, b] : batches_)
        if (b.mesh && onMeshDropped) onMeshDropped(b.mesh->id);
    batches_.clear();
    members_.clear();
}

void StaticBatches::Leave(Member& m) {
    if (!m.batched) return;
    m.batched = false;
    // The wait grows 30, 60, 120 and so on up to 960, so a model that keeps stopping and starting
    // causes fewer rebuilds. A member that is erased and offered again starts at 30.
    m.needed = std::min(m.needed * 2, kMostStillFrames);
    // m.key must still name the batch being left, so callers run this before they change the key
    // or erase the member.
    auto it = batches_.find(m.key);
    if (it != batches_.end()) it->second.dirty = true;
}

void StaticBatches::Begin() {
    ++frame_;
    // The models ready to join, by the batch they join.
    struct Ready {
        uint64_t first = UINT64_MAX; // scene order of its first model
        size_t vertices = 0;
        std::vector<Member*> members;
    };
    std::unordered_map<Key, Ready, KeyHash> ready;
    for (auto& [owner, m] : members_) {
        if (m.batched || m.still < m.needed) continue;
        Ready& r = ready[m.key];
        r.first = std::min(r.first, m.order);
        r.vertices += m.mesh->vertices.size();
        r.members.push_back(&m);
    }
    if (!ready.empty()) {
        std::vector<std::pair<const Key, Ready>*> queue;
        queue.reserve(ready.size());
        for (auto& entry : ready)
            queue.push_back(&entry);
        // The hash map has no useful order; sorting by the earliest model makes the batches in
        // scene order.
        std::sort(queue.begin(), queue.end(),
                  [](const auto* a, const auto* b) { return a->second.first < b->second.first; });
        size_t merged = 0;
        for (auto* entry : queue) {
            const auto& [key, r] = *entry;
            auto existing = batches_.find(key);
            // Joining an existing batch rebuilds it whole, so its present vertices count too. With
            // 4000 merged, a batch costing 3000 would reach 7000, over 6000, and waits; a first
            // batch of 9000 still goes through because nothing is merged yet.
            size_t cost = r.vertices + (existing != batches_.end() && existing->second.mesh
                                            ? existing->second.mesh->vertices.size()
                                            : 0);
            // The rest wait, drawn on their own, for the next frames.
            if (merged > 0 && merged + cost > kMergedVerticesPerFrame) break;
            merged += cost;
            Batch& b = batches_[key];
            b.material = r.members.front()->material;
            b.castShadows = r.members.front()->castShadows;
            b.dirty = true;
            for (Member* m : r.members)
                m->batched = true;
        }
    }
    Rebuild();
}

bool StaticBatches::Offer(const void* owner, uint64_t order, const MeshPtr& mesh, const MaterialPtr& material,
                          const glm::mat4& world, bool castShadows) {
    auto [it, fresh] = members_.try_emplace(owner);
    Member& m = it->second;
    m.seen = frame_;
    m.order = order;
    // Matrices are compared exactly, so the slightest movement counts as a change. The first offer
    // leaves `still` at 0 and the 30th unchanged one after it brings it to 30, which lets the next
    // Begin take the model in.
    if (!fresh && m.mesh == mesh && m.material == material && m.castShadows == castShadows &&
        m.world == world) {
        ++m.still;
        return m.batched;
    }
    // Comes before the fields and key are overwritten, so the old batch is the one marked. The
    // caller draws the model itself this frame, and Collect rebuilds that batch without it, so it
    // is not drawn twice.
    Leave(m);
    m.mesh = mesh;
    m.material = material;
    m.world = world;
    m.castShadows = castShadows;
    m.still = 0;
    glm::vec3 center =
        mesh->bounds.empty() ? glm::vec3(world[3]) : glm::vec3(world * glm::vec4(mesh->bounds.center(), 1));
    // Floor keeps areas the same size on both sides of zero: x = 30 falls in area 1 and x = -5 in
    // area -1, where truncation would put -5 in area 0.
    m.key = {material.get(), castShadows, static_cast<int>(std::floor(center.x / kAreaMetres)),
             static_cast<int>(std::floor(center.z / kAreaMetres))};
    return false;
}

void StaticBatches::Forget(const void* owner) {
    auto it = members_.find(owner);
    if (it == members_.end()) return;
    Leave(it->second);
    members_.erase(it);
}

void StaticBatches::Rebuild() {
    std::unordered_map<Key, std::vector<const Member*>, KeyHash> parts;
    // Creates an empty list for each dirty batch, so one that has lost all its members is still
    // visited below and removed.
    for (const auto& [key, b] : batches_)
        if (b.dirty) parts[key];
    if (parts.empty()) return;
    for (const auto& [owner, m] : members_) {
        if (!m.batched) continue;
        auto it = parts.find(m.key);
        if (it != parts.end()) it->second.push_back(&m);
    }
    for (auto& [key, list] : parts) {
        Batch& b = batches_[key];
        // The id has to be reported before the mesh is released.
        if (b.mesh && onMeshDropped) onMeshDropped(b.mesh->id);
        b.mesh.reset();
        b.dirty = false;
        if (list.empty()) {
            batches_.erase(key);
            continue;
        }
        // Sorted by scene order, since iterating members_ gives no stable order for the merged
        // vertices.
        std::sort(list.begin(), list.end(),
                  [](const Member* a, const Member* c) { return a->order < c->order; });
        auto mesh = std::make_shared<Mesh>();
        size_t count = 0;
        for (const Member* m : list)
            count += m->mesh->vertices.size();
        mesh->vertices.reserve(count);
        // Every vertex carried into the world once; the batch draws with one identity bone.
        for (const Member* m : list) {
            for (MeshVertex v : m->mesh->vertices) {
                v.position = glm::vec3(m->world * glm::vec4(v.position, 1));
                v.bone = 0;
                mesh->bounds.Encapsulate(v.position);
                mesh->vertices.push_back(v);
            }
        }
        mesh->id = NextMeshId();
        b.mesh = std::move(mesh);
    }
}

void StaticBatches::Collect(FrameBuilder& builder) {
    for (auto it = members_.begin(); it != members_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        // Marks the batch dirty before the member goes, so the Rebuild below takes its vertices
        // out of this frame's draw.
        Leave(it->second);
        it = members_.erase(it);
    }
    Rebuild();
    const glm::mat4 identity(1);
    for (const auto& [key, b] : batches_)
        builder.AddMesh(*b.mesh, &identity, 1, *b.material, b.castShadows, b.mesh->bounds);
}

} // namespace br
