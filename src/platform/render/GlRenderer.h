#pragma once
// Engine only: the OpenGL 3.3 core / GLES 3.0 backend. Needs a current GL context for its whole
// life; the window backend makes one and installs this in the world's render system.
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/GlTarget.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace br {

struct DrawItem;
struct Mesh;
struct FrameData;
class Material;

class GlRenderer : public RenderDevice {
public:
    // Loads the shaders of the assets folder. `samples` > 1 smooths edges (multisampling), except
    // on a software rasteriser. `renderScale` sizes the 3D view against the window (0: 1 on a GPU,
    // kSoftwareRenderScale on a software rasteriser); the interface is drawn at full size.
    // Null with `error` set when a shader does not compile.
    static std::unique_ptr<GlRenderer> Create(const std::string& assetsDir, int samples, float renderScale,
                                              bool gles, std::string& error);
    // The 3D view's scale where the CPU rasterises: a quarter of the pixels to shade, while
    // the interface's text and edges stay sharp.
    static constexpr float kSoftwareRenderScale = 0.5f;
    ~GlRenderer() override;

    void DrawFrame(const FrameData& frame) override;
    void DrawOverlay(const UiBatch& batch, int width, int height) override;
    bool DrawToPixels(const FrameData& frame, int width, int height, std::vector<uint8_t>& rgba) override;
    void ForgetMesh(uint64_t id) override;
    void PrepareTexture(const Texture& texture) override { TextureFor(texture); }

    // Shows the last drawn picture in the window (its drawable size).
    void Present(int windowWidth, int windowHeight);
    // The last drawn picture, rows from the top.
    void ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    // True when the driver draws on the CPU (Mesa's llvmpipe, softpipe and the like).
    bool softwareRasteriser() const { return software_; }
    int samples() const { return samples_; }
    float renderScale() const { return renderScale_; }

private:
    GlRenderer() = default;
    struct GpuMesh {
        GLuint vao = 0, vbo = 0;
        GLsizei count = 0;
    };
    void Draw(const FrameData& frame, GlTarget& target);
    void ShadowPass(const FrameData& frame);
    void SkyPass(const FrameData& frame);
    enum class Pass { Shadow, Color };
    void SurfaceUniforms(const FrameData& frame, GlProgram& program);
    // Switches to the program the material needs and sets its uniforms.
    void MaterialUniforms(const Material& m, const Texture* texture);
    void SetBlend(int blendMode);
    void DrawItems(const FrameData& frame, const std::vector<DrawItem>& items, Pass pass);
    void DrawTransient(const FrameData& frame);
    const GpuMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture& texture);
    static void VertexLayout();

    std::string assetsDir_;
    int samples_ = 4;
    float renderScale_ = 1;
    bool software_ = false;
    uint64_t serial_ = 0; // tells this context's texture copies from another's
    GlProgram surface_, surfaceTextured_, depth_, sky_, ui_;
    GlProgram* current_ = nullptr; // the surface program in use
    GlTarget main_, offscreen_;
    GlTarget scene_; // the 3D view below full resolution, scaled up into main_
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    int shadowSize_ = 1024;
    GLuint emptyVao_ = 0;
    GLuint streamVao_ = 0, streamVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint repeatSampler_ = 0, clampSampler_ = 0, nearestRepeat_ = 0, nearestClamp_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    TexturePtr white_;
};

} // namespace br
