#include "platform/render/RegisterRender.h"

#include "platform/engine/SceneData.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace br {

void RegisterRenderTypes(TypeRegistry& r) {
    r.Add<Camera>("Camera");
    r.Add<Light>("Light");
    r.Add<RenderSettings>("RenderSettings");
    r.Add<Renderer>("Renderer");
    r.Add<MeshRenderer, Renderer>("MeshRenderer");
    r.Add<SkinnedMeshRenderer, MeshRenderer>("SkinnedMeshRenderer");
    r.Add<LineRenderer, Renderer>("LineRenderer");
    r.Add<TrailRenderer, Renderer>("TrailRenderer");
    r.Add<ParticleSystem, Renderer>("ParticleSystem");

    // Material and model files join --validate.
    SceneData::AddValidator([](World& world, std::vector<DataError>& errors) {
        RenderAssets& assets = RenderAssets::For(world.assetsDir());
        const auto& materialErrors = assets.materials().errors();
        errors.insert(errors.end(), materialErrors.begin(), materialErrors.end());
        for (DataError& e : assets.models().ValidateAll())
            errors.push_back(std::move(e));
    });
}

} // namespace br
