#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/Color.h"
#include "platform/render/Texture.h"

namespace br {

// How a material is drawn.
enum class MaterialShader {
    Lit,   // sun, sky light, shadows and fog
    Unlit, // its own colour, fog only (crosshairs, glowing parts, lines)
    Sky,   // a vertical gradient for the scene's sky; used only as the sky material
};
std::span<const char* const> EnumNames(MaterialShader*);

enum class BlendMode { Opaque, Alpha, Additive };
std::span<const char* const> EnumNames(BlendMode*);

// Surface settings shared by the renderers that name it. Colours are display colours (as a
// painter picks them); the renderer lights them in linear space. Copy one to change it for one
// renderer only (Renderer::material() does this).
class Material {
public:
    std::string name;
    MaterialShader shader = MaterialShader::Lit;
    BlendMode blend = BlendMode::Opaque;
    Color color;                      // multiplies the part colours of the mesh and the texture
    TexturePtr mainTexture;           // null: white
    glm::vec2 mainTextureScale{1, 1}; // repeats per metre of surface
    glm::vec2 mainTextureOffset{0, 0};
    float gloss = 0;            // 0..1 strength of a soft sun highlight
    Color emission{0, 0, 0, 1}; // added after lighting
    bool doubleSided = false;

    // Sky materials: the colour straight up, at the horizon and straight down, how quickly the
    // top colour takes over above the horizon, and the sun's glow.
    Color skyTop{0.36f, 0.62f, 0.92f, 1};
    Color skyHorizon{0.82f, 0.9f, 0.96f, 1};
    Color skyBottom{0.78f, 0.82f, 0.8f, 1};
    float skyExponent = 0.6f;
    Color sunColor{1, 0.95f, 0.8f, 1};
    float sunSize = 0.04f; // 0: no visible sun
    // Fog and sky light the scene takes from this sky (RenderSettings may override them).
    Color fogColor{0.82f, 0.9f, 0.96f, 1};
    Color ambientSky{0.62f, 0.72f, 0.86f, 1};
    Color ambientGround{0.55f, 0.5f, 0.44f, 1};

    // The main texture to sample: the material's own or plain white.
    const TexturePtr& textureOrWhite() const;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace br
