#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/EngineSystem.h"
#include "platform/render/FrameData.h"
#include "platform/render/StaticBatches.h"
#include "platform/render/Texture.h"
#include "platform/render/UiBatch.h"

namespace br {

class Camera;
class GameObject;
class Light;
class RenderAssets;
class RenderDevice;
class RenderSettings;
class Renderer;

// How a picture of a model is taken (knife icons): the camera looks at the centre of the
// model's bounds from `direction` (in the model's own space), framing it with some margin.
struct IconView {
    glm::vec3 direction{1, 0, 0};
    glm::vec3 up{0, 1, 1}; // screen up, also in the model's space (tilted: knives lie diagonally)
    float fieldOfView = 20;
    float margin = 1.08f; // 1: the bounding sphere touches the picture's edges
    Color background{0, 0, 0, 0};
};

// The renderer of one world: keeps the cameras, lights, settings and renderers that are enabled,
// advances particles and trails, builds what the main camera sees and hands it to the GPU
// backend when there is one. Headless it does all of that except the GPU work.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    // Step 9 of the frame: simulate, build the view, draw it (3D), then the interface batch.
    void Render() override;
    void RenderOverlay() override;

    // The first enabled camera tagged "MainCamera", else the first enabled camera.
    Camera* mainCamera() const;
    // The first enabled sun, null when there is none (a soft default light is used).
    Light* sun() const;
    // The render settings enabled last (a level content's over the scene's), null when there are none.
    RenderSettings* settings() const;
    RenderAssets& assets() const;

    // The interface's draw list for this frame: filled during Render() (step 9), drawn over the
    // 3D view in RenderOverlay() and emptied after it.
    UiBatch& uiBatch() { return uiBatch_; }
    // Another draw list to put over the 3D view every frame, after uiBatch() and earlier sources
    // (the interface system's own list); the function may return null for "nothing this frame".
    void AddOverlaySource(std::function<const UiBatch*()> source) {
        overlaySources_.push_back(std::move(source));
    }

    // A picture of `root` and its children (active or not, live or a template) on a transparent
    // background. Headless: a plain grey picture of that size.
    TexturePtr RenderToTexture(GameObject* root, glm::ivec2 size, const IconView& view = {});
    // Hands a texture to the GPU now, so its first draw costs nothing extra (no-op headless).
    void PrepareTexture(const TexturePtr& texture);
    // Readies the GPU for drawing with every material of the assets folder, as models and (the
    // see-through ones) as particles with the default sprite, so no first use stalls play. Runs
    // whenever a scene has been put in place (the loading screen's last frame); no-op headless.
    void PrepareMaterials();

    // Measures of the last frame.
    struct Stats {
        double cpuMilliseconds = 0;       // simulating and building the view (headless: simulating)
        double gpuSubmitMilliseconds = 0; // handing it to the backend (0 headless)
        int drawCalls = 0;
        int shadowCasters = 0;
        int transientVertices = 0;
    };
    const Stats& stats() const { return stats_; }
    // What the last frame's view held (tests, tools). Without a GPU backend nobody draws it, so
    // it is built here, on first asking after the frame, from the scene as it stands.
    const FrameData& lastFrame();

    // Engine only ------------------------------------------------------------------------
    void SetDeviceInternal(std::unique_ptr<RenderDevice> device);
    RenderDevice* deviceInternal() const { return device_.get(); }
    void AddRendererInternal(Renderer* r);
    void RemoveRendererInternal(Renderer* r);
    void AddCameraInternal(Camera* c);
    void RemoveCameraInternal(Camera* c);
    void AddLightInternal(Light* l);
    void RemoveLightInternal(Light* l);
    void AddSettingsInternal(RenderSettings* s);
    void RemoveSettingsInternal(RenderSettings* s);
    // Fills view, lighting and draws for a camera; shared by the window and offscreen pictures.
    void BuildFrameInternal(const Camera* camera, int width, int height, FrameData& out);
    // Plain models that keep still are drawn merged, per material and area (see StaticBatches).
    // On while a GPU backend is installed; tests turn it on headless.
    void SetStaticBatchingInternal(bool on);
    const StaticBatches& staticBatchesInternal() const { return batches_; }

private:
    void FillLighting(const FrameView& view, FrameLighting& out) const;

    std::vector<Renderer*> renderers_;
    std::vector<Renderer*> simulating_; // this frame's copy, kept to spare an allocation
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<RenderSettings*> settings_;
    std::unique_ptr<RenderDevice> device_;
    UiBatch uiBatch_;
    std::vector<std::function<const UiBatch*()>> overlaySources_;
    void BuildMainView();

    FrameData frame_;
    StaticBatches batches_;
    bool batching_ = false;
    bool frameStale_ = false; // headless: this frame's view is built only when asked for
    Stats stats_;
};

} // namespace br
