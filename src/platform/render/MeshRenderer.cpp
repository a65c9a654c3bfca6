/*
 * Turns a model name or an inline shape list into a shared mesh and submits it with one world
 * matrix per bone. The setters only drop the mesh and clear the tried flag; bounds(),
 * PlainModelInternal and CollectInternal then reach the mesh through mesh(), which does the lookup
 * once. A failed lookup stays null until a setter runs again.
 */
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/ShapeDescCodec.h"

namespace br {

void MeshRenderer::Register(TypeBuilder<MeshRenderer>& t) {
    t.Property<std::string>("model", &MeshRenderer::model, &MeshRenderer::SetModel);
    t.Property<std::vector<ShapeDesc>>("shapes", &MeshRenderer::shapes, &MeshRenderer::SetShapes);
    t.Field("billboard", &MeshRenderer::billboard);
}

void MeshRenderer::SetModel(const std::string& name) {
    model_ = name;
    mesh_.reset();
    meshTried_ = false;
}

void MeshRenderer::SetShapes(const std::vector<ShapeDesc>& shapes) {
    shapes_ = shapes;
    mesh_.reset();
    meshTried_ = false;
}

const MeshPtr& MeshRenderer::mesh() {
    if (!meshTried_) {
        // Set before the lookup, so a missing model costs one attempt and one log line, not one
        // per frame.
        meshTried_ = true;
        std::string error;
        if (!model_.empty())
            mesh_ = assetsInternal().models().Get(model_, error);
        else if (!shapes_.empty())
            mesh_ = assetsInternal().models().Build(shapes_);
        if (!mesh_ && !error.empty()) Log::Error("renderer on " + gameObject().name() + ": " + error);
    }
    return mesh_;
}

Bounds MeshRenderer::bounds() {
    const MeshPtr& m = mesh();
    if (!m) return {};
    return m->bounds.Transformed(transform().localToWorldMatrix());
}

// A billboard's matrix depends on the camera, so it is refused here; `out` and `world` are
// untouched on false.
bool MeshRenderer::PlainModelInternal(MeshPtr& out, glm::mat4& world) {
    if (billboard || !mesh()) return false;
    out = mesh_;
    world = transform().localToWorldMatrix();
    return true;
}

void MeshRenderer::CollectInternal(FrameBuilder& builder) {
    const MeshPtr& m = mesh();
    if (!m) return;
    glm::mat4 world = transform().localToWorldMatrix();
    if (billboard) {
        // Keep position and scale, face the camera with the camera's up.
        const FrameView& v = builder.view();
        glm::vec3 scale = transform().lossyScale();
        glm::mat4 face(1);
        // The object's own rotation is dropped, and local +Z points back against the view
        // direction.
        face[0] = glm::vec4(-v.right * scale.x, 0);
        face[1] = glm::vec4(v.up * scale.y, 0);
        face[2] = glm::vec4(-v.forward * scale.z, 0);
        face[3] = world[3];
        world = face;
    }
    // Every bone of an unskinned mesh follows the object.
    glm::mat4 bones[32];
    // MakeMesh refuses a 33rd bone, so 32 matrices are enough; an unskinned mesh names no bones
    // but its vertices use index 0.
    uint32_t count = std::max<uint32_t>(1, static_cast<uint32_t>(m->boneNames.size()));
    for (uint32_t i = 0; i < count; ++i)
        bones[i] = world;
    builder.AddMesh(*m, bones, count, *sharedMaterial(), castShadows, m->bounds.Transformed(world));
}

} // namespace br
