/*
 * Lights announce themselves to the world's RenderSystem as a plain pointer while enabled, so the
 * removal on disable must stay paired with the addition.
 */
#include "platform/render/Light.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/RenderSystem.h"

namespace br {

namespace {
// Indexed by the value of LightShadows, so the order must follow the enum.
constexpr const char* kShadowNames[] = {"None", "Soft"};
}

std::span<const char* const> EnumNames(LightShadows*) {
    return kShadowNames;
}

void Light::Register(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("shadows", &Light::shadows);
    t.Field("shadowStrength", &Light::shadowStrength);
    t.Field("shadowDistance", &Light::shadowDistance);
}

void Light::OnEnable() {
    world().GetSystem<RenderSystem>().AddLightInternal(this);
}
void Light::OnDisable() {
    world().GetSystem<RenderSystem>().RemoveLightInternal(this);
}

} // namespace br
