/*
 * Exposes the scene's sky, fog and ambient values to data and enters the component in the world's
 * RenderSystem while it is enabled. The sky is held as a name plus a cached material, and the two
 * setters keep that pair in step.
 */
#include "platform/render/RenderSettings.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSystem.h"

namespace br {

void RenderSettings::Register(TypeBuilder<RenderSettings>& t) {
    // Goes through the setter, unlike the plain fields below, so that loading a new name also
    // drops the cached material.
    t.Property<std::string>("skybox", &RenderSettings::skyboxName, &RenderSettings::SetSkyboxName);
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogFromSky", &RenderSettings::fogFromSky);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    t.Field("ambientFromSky", &RenderSettings::ambientFromSky);
    t.Field("ambientSkyColor", &RenderSettings::ambientSkyColor);
    t.Field("ambientGroundColor", &RenderSettings::ambientGroundColor);
    t.Field("ambientIntensity", &RenderSettings::ambientIntensity);
}

void RenderSettings::OnEnable() {
    world().GetSystem<RenderSystem>().AddSettingsInternal(this);
}
void RenderSettings::OnDisable() {
    world().GetSystem<RenderSystem>().RemoveSettingsInternal(this);
}

RenderSettings* RenderSettings::Active(World& world) {
    return world.GetSystem<RenderSystem>().settings();
}

const MaterialPtr& RenderSettings::skybox() {
    if (!skybox_ && !skyboxName_.empty()) {
        World* w = gameObject().world();
        skybox_ =
            (w ? RenderAssets::For(w->assetsDir()) : RenderAssets::ForGame()).materials().Get(skyboxName_);
        if (!skybox_) {
            Log::Error("render settings on " + gameObject().name() + ": unknown sky material \"" +
                       skyboxName_ + "\"");
            // Forgetting the bad name stops the lookup and its error from repeating on each later
            // call; the sky then stays null until one is set.
            skyboxName_.clear();
        }
    }
    return skybox_;
}

void RenderSettings::SetSkybox(MaterialPtr sky) {
    skybox_ = std::move(sky);
    skyboxName_ = skybox_ ? skybox_->name : std::string();
}

void RenderSettings::SetSkyboxName(const std::string& name) {
    skyboxName_ = name;
    // Without this reset skybox() would go on returning the previous material.
    skybox_.reset();
}

} // namespace br
