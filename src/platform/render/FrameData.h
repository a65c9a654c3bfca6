#pragma once
// Engine only: what the renderer's CPU side hands to a GPU backend for one view.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace br {

// A camera's view of the scene.
struct FrameView {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::mat4 viewProjection{1};
    glm::vec3 position{0};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::vec3 forward{0, 0, 1};
    int width = 1, height = 1;
};

// Light, sky and fog, with colours already in linear space for the shaders.
struct FrameLighting {
    glm::vec3 sunDirection{0, 1, 0}; // towards the sun
    glm::vec3 sunColor{1};           // colour × intensity
    bool shadows = false;
    float shadowStrength = 0.7f;
    glm::mat4 lightViewProjection{1};
    glm::vec3 ambientSky{0.3f};
    glm::vec3 ambientGround{0.2f};
    bool fog = false;
    glm::vec3 fogColor{0.8f};
    float fogStart = 30, fogEnd = 120;
    const Material* sky = nullptr;               // null: clear to clearColor
    glm::vec4 clearColor{0.2f, 0.22f, 0.26f, 1}; // display colour
};

// One mesh draw: the mesh, its bone matrices (world space) and its material.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t boneOffset = 0; // into FrameData::bones
    uint32_t boneCount = 1;
    bool inView = true; // drawn in the camera pass (false: shadow caster outside the view)
    bool castShadows = true;
    float depth = 0; // view distance, for sorting see-through items
};

// Geometry made this frame on the CPU (particles, lines, trails), in world space.
struct TransientBatch {
    uint32_t first = 0, count = 0; // vertices in FrameData::transient
    const Material* material = nullptr;
    const Texture* texture = nullptr; // null: the material's
    float depth = 0;
};

struct FrameData {
    FrameView view;
    FrameLighting lighting;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent; // sorted far to near
    std::vector<glm::mat4> bones;
    std::vector<MeshVertex> transient;
    std::vector<TransientBatch> transientBatches; // sorted far to near
    bool offscreen = false; // a picture for the interface: transparent background, no sky or fog

    void Clear() {
        opaque.clear();
        transparent.clear();
        bones.clear();
        transient.clear();
        transientBatches.clear();
    }
};

} // namespace br
