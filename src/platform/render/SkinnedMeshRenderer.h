#pragma once
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace br {

class GameObject;

// Draws a model whose shapes hang on bones: each shape that names a bone moves with the node of
// that name under `rootBone` (a character's body parts on its Hips, Chest, Head ...). One
// renderer and one material for the whole body, so a hit texture or a blink colour reaches every
// part. Shapes without a bone stay in this object's space.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    static void Register(TypeBuilder<SkinnedMeshRenderer>& t);

    // Where bones are looked up by name (depth first); empty: this object's parent, else itself.
    Ref<GameObject> rootBone;

    Bounds bounds() override;
    void CollectInternal(FrameBuilder& builder) override;
    // Its bones move while its object keeps still: never merged with the still models.
    bool PlainModelInternal(MeshPtr&, glm::mat4&) override { return false; }

private:
    // World matrix of every bone of the mesh; false when there is no mesh.
    bool BoneMatrices(glm::mat4* out, uint32_t& count);
    void ResolveBones();
    Bounds BoundsOf(const glm::mat4* bones, uint32_t count);

    std::vector<Ref<GameObject>> bones_;
    uint64_t bonesOfMesh_ = 0; // the mesh bones_ were found for (a new model finds them again)
};

} // namespace br
