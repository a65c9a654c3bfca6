/*
 * Draws a mesh with one world matrix per bone name. Bones are looked up by name when the mesh id
 * changes and kept as references, while their matrices are fetched anew for each bounds or draw
 * call, so the body follows its bones. Both calls take the matrices first and then the box around
 * them.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/FrameBuilder.h"

namespace br {

void SkinnedMeshRenderer::Register(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Field("rootBone", &SkinnedMeshRenderer::rootBone);
}

void SkinnedMeshRenderer::ResolveBones() {
    bones_.clear();
    const MeshPtr& m = mesh();
    if (!m) return;
    // Set before the search, so a missing bone is warned about once and not looked for again until
    // the mesh id changes.
    bonesOfMesh_ = m->id;
    Transform* root = rootBone ? &rootBone->transform() : transform().parent();
    if (!root) root = &transform();
    // Depth first, without testing the root itself: a match deep under the first child wins over
    // one directly under the second.
    std::function<Transform*(Transform*, const std::string&)> find =
        [&](Transform* t, const std::string& name) -> Transform* {
        for (Transform* c : t->children()) {
            if (c->gameObject().name() == name) return c;
            if (Transform* f = find(c, name)) return f;
        }
        return nullptr;
    };
    for (const std::string& name : m->boneNames) {
        Transform* b = name.empty() ? &transform() : find(root, name);
        if (!b) Log::Warning("skinned renderer on " + gameObject().name() + ": no bone \"" + name + "\"");
        // A missing bone still takes its slot, because index i must stay in step with boneNames
        // and boneBounds.
        bones_.emplace_back(b ? &b->gameObject() : nullptr);
    }
}

bool SkinnedMeshRenderer::BoneMatrices(glm::mat4* out, uint32_t& count) {
    const MeshPtr& m = mesh();
    if (!m) return false;
    if (bonesOfMesh_ != m->id) ResolveBones();
    if (m->boneNames.empty()) {
        out[0] = transform().localToWorldMatrix();
        count = 1;
        return true;
    }
    count = static_cast<uint32_t>(bones_.size());
    for (uint32_t i = 0; i < count; ++i) {
        GameObject* b = bones_[i].Get();
        // A missing or removed bone hides its parts.
        out[i] = b ? b->transform().localToWorldMatrix() : glm::mat4(0);
    }
    return true;
}

Bounds SkinnedMeshRenderer::BoundsOf(const glm::mat4* m, uint32_t count) {
    if (mesh()->boneNames.empty()) return mesh()->bounds.Transformed(m[0]);
    Bounds b;
    for (uint32_t i = 0; i < count; ++i)
        if (m[i][3][3] != 0) b.Encapsulate(mesh()->boneBounds[i].Transformed(m[i]));
    return b;
}

Bounds SkinnedMeshRenderer::bounds() {
    glm::mat4 m[32];
    uint32_t count = 0;
    return BoneMatrices(m, count) ? BoundsOf(m, count) : Bounds{};
}

void SkinnedMeshRenderer::CollectInternal(FrameBuilder& builder) {
    glm::mat4 m[32];
    uint32_t count = 0;
    if (BoneMatrices(m, count))
        builder.AddMesh(*mesh(), m, count, *sharedMaterial(), castShadows, BoundsOf(m, count));
}

} // namespace br
