/*
 * Supplies the enum names, listed in enum order, and the fallback texture for materials without
 * their own.
 */
#include "platform/render/Material.h"

#include "platform/render/TextureLibrary.h"

namespace br {

namespace {
constexpr const char* kShaderNames[] = {"Lit", "Unlit", "Sky"};
constexpr const char* kBlendNames[] = {"Opaque", "Alpha", "Additive"};
} // namespace

std::span<const char* const> EnumNames(MaterialShader*) {
    return kShaderNames;
}
std::span<const char* const> EnumNames(BlendMode*) {
    return kBlendNames;
}

const TexturePtr& Material::textureOrWhite() const {
    // Fetched on the first call and then shared by every material, so returning a reference is
    // valid.
    static const TexturePtr white = TextureLibrary::White();
    return mainTexture ? mainTexture : white;
}

} // namespace br
