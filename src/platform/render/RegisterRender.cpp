/*
 * Lists the render components with the type registry and hooks two checks into SceneData. The
 * first check gathers errors from the material and model files themselves. The second walks an
 * object tree from its root and looks up the names its renderers use. Both get their libraries
 * through RenderAssets::For with the world's folder, so they consult the same shared instance and
 * append to the error list they are handed.
 */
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
        // The lookup may build the libraries for this folder; later calls with the same path reuse
        // them.
        RenderAssets& assets = RenderAssets::For(world.assetsDir());
        const auto& materialErrors = assets.materials().errors();
        errors.insert(errors.end(), materialErrors.begin(), materialErrors.end());
        for (DataError& e : assets.models().ValidateAll())
            errors.push_back(std::move(e));
    });
    // Every model and material a renderer in the data names must exist (else it shows only when
    // the object is first drawn).
    SceneData::AddTreeCheck([](World& world, GameObject& root, const std::string& file,
                               std::vector<DataError>& errors) {
        RenderAssets& assets = RenderAssets::For(world.assetsDir());
        // An explicit stack replaces recursion. Inactive objects are not skipped, so a bad name on
        // a hidden object is reported too.
        std::vector<GameObject*> todo{&root};
        while (!todo.empty()) {
            GameObject* g = todo.back();
            todo.pop_back();
            for (Transform* c : g->transform().children())
                todo.push_back(&c->gameObject());
            for (auto& c : g->componentsInternal()) {
                auto* r = dynamic_cast<Renderer*>(c.get());
                if (!r) continue;
                std::string where = g->name() + " (" + c->type().name + ")";
                // An empty name counts as "not set" and passes.
                if (!r->materialName().empty() && !assets.materials().Get(r->materialName()))
                    errors.push_back({file, "", where + ": unknown material \"" + r->materialName() + "\""});
                // Materials are checked for any Renderer, models just for MeshRenderer and types
                // derived from it. Where the library gives a reason for the failed lookup, it
                // follows in brackets.
                auto* m = dynamic_cast<MeshRenderer*>(r);
                std::string modelError;
                if (m && !m->model().empty() && !assets.models().Get(m->model(), modelError))
                    errors.push_back({file, "",
                                      where + ": unknown model \"" + m->model() + "\"" +
                                          (modelError.empty() ? "" : " (" + modelError + ")")});
            }
        }
    });
}

} // namespace br
