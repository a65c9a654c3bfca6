#pragma once
#include <glm/mat4x4.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace br {

template <class T> class TypeBuilder;

class FrameBuilder;
class RenderAssets;

// Base of everything drawn in the 3D view. Visible while enabled on an active object. Holds one
// material, shared by name with every renderer that names it until code asks for its own copy.
class Renderer : public Component {
public:
    static void Register(TypeBuilder<Renderer>& t);

    void OnEnable() override;
    void OnDisable() override;

    // The shared material (resolved from its name on first use; "Default" when the name is unknown).
    const MaterialPtr& sharedMaterial();
    // Replaces the material for this renderer (shared objects stay shared).
    void SetSharedMaterial(MaterialPtr material);
    // This renderer's own copy of its material, made on first call: changing it changes only this
    // renderer (a hit enemy turns red, the others stay).
    Material* material();
    const std::string& materialName() const { return materialName_; }
    // Names a material of the assets folder; drops any copy made by material().
    void SetMaterialName(const std::string& name);

    // World-space box around what is drawn (empty when nothing is).
    virtual Bounds bounds() { return {}; }

    bool castShadows = true;

    // Engine only ------------------------------------------------------------------------
    // Adds this frame's draws to the view being built.
    virtual void CollectInternal(FrameBuilder& builder) = 0;
    // Advances time-based state (particles, trails) by `dt` game seconds, before any view is built.
    virtual void SimulateInternal(float /*dt*/) {}
    // A plain model drawn as it stands (one mesh placed by one matrix), which the render system
    // may merge with others that keep still: the mesh and its world matrix. False for anything
    // else (skinned bodies, billboards, particles).
    virtual bool PlainModelInternal(MeshPtr& /*mesh*/, glm::mat4& /*world*/) { return false; }
    RenderAssets& assetsInternal() const;
    size_t slotInternal = static_cast<size_t>(-1); // place in the render system's list

private:
    std::string materialName_ = "Default";
    MaterialPtr material_;
    bool ownCopy_ = false;
};

} // namespace br
