/*
 * Resolves a renderer's material on first use and keeps the render system's list in step with
 * enabling and disabling. One pointer holds either the shared material or a private copy, and
 * ownCopy_ tells which. Naming or assigning a material drops that copy.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSystem.h"

namespace br {

void Renderer::Register(TypeBuilder<Renderer>& t) {
    t.Property<std::string>("material", &Renderer::materialName, &Renderer::SetMaterialName);
    t.Field("castShadows", &Renderer::castShadows);
}

void Renderer::OnEnable() {
    world().GetSystem<RenderSystem>().AddRendererInternal(this);
}
void Renderer::OnDisable() {
    world().GetSystem<RenderSystem>().RemoveRendererInternal(this);
}

RenderAssets& Renderer::assetsInternal() const {
    World* w = gameObject().world();
    return w ? RenderAssets::For(w->assetsDir()) : RenderAssets::ForGame();
}

// An unknown name caches "Default" in its place, so later calls do not log the error again;
// materialName_ keeps the unknown name.
const MaterialPtr& Renderer::sharedMaterial() {
    if (!material_) {
        material_ = assetsInternal().materials().Get(materialName_);
        if (!material_) {
            Log::Error("renderer on " + gameObject().name() + ": unknown material \"" + materialName_ + "\"");
            material_ = assetsInternal().materials().Get("Default");
        }
    }
    return material_;
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    material_ = std::move(material);
    ownCopy_ = false;
    // Null keeps the old name, so the next sharedMaterial() resolves it again.
    if (material_) materialName_ = material_->name;
}

Material* Renderer::material() {
    if (!ownCopy_) {
        // The copy takes the place of the shared pointer, so sharedMaterial() returns it too from
        // here on.
        material_ = std::make_shared<Material>(*sharedMaterial());
        ownCopy_ = true;
    }
    return material_.get();
}

void Renderer::SetMaterialName(const std::string& name) {
    materialName_ = name;
    material_.reset();
    ownCopy_ = false;
}

} // namespace br
