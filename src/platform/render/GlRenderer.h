#pragma once
// Engine only: the OpenGL 3.3 core / GLES 3.0 backend. Needs a current GL context for its whole
// life; the window backend makes one and installs this in the world's render system.
#include <epoxy/gl.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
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
    // Drops a texture's pixels from memory once they are on the GPU (the driver holds its own
    // copy). Only for a process with one GL context whose code never reads pixels back: the game
    // window. A texture changed later (`version` bumped with new pixels) uploads again as ever.
    void SetReleasePixelsAfterUpload(bool on) { releasePixels_ = on; }
    // The 3D view's scale where the CPU rasterises: a quarter of the pixels to shade, while
    // the interface's text and edges stay sharp.
    static constexpr float kSoftwareRenderScale = 0.5f;
    // The shadow map's side where the CPU rasterises: a quarter of the texels to fill and 3 MiB
    // less than a GPU's, for a 3D view drawn at half resolution there.
    static constexpr int kSoftwareShadowMapSize = 512;
    ~GlRenderer() override;

    void DrawFrame(const FrameData& frame) override;
    void DrawOverlay(const UiBatch& batch, int width, int height) override;
    bool DrawToPixels(const FrameData& frame, int width, int height, std::vector<uint8_t>& rgba) override;
    void ForgetMesh(uint64_t id) override;
    void PrepareTexture(const Texture& texture) override;
    void PrepareMaterial(const Material& material, const Texture* texture) override;
    int shadowMapSize() const override { return shadowSize_; }

    // Shows the last drawn picture in the window (its drawable size). A scaled-down 3D view is
    // stretched straight into the window and the interface drawn over it there, so it is
    // already shown; otherwise the full-size picture (multisampled on a GPU) is copied in.
    // Either way the frame's drawing is then handed to the driver whole (flushed).
    void Present(int windowWidth, int windowHeight);
    // Takes over the window's swap of the frame just presented and runs it at the latest moment
    // the next frame allows: once that frame's shadow casters are handed to the driver, or
    // before anything else is drawn into the window. On a software rasteriser a swap waits for
    // the raster threads to finish the picture; run later, they finish it while this thread
    // works out the next frame (its game step and shadow casters) instead of waiting.
    void DeferShow(std::function<void()> show) {
        ShowDeferred(); // a frame that drew nothing must not drop the one before
        deferredShow_ = std::move(show);
    }
    // Runs a deferred swap now, if there is one.
    void ShowDeferred();
    // The last drawn picture, rows from the top (call before the window's buffers are swapped).
    void ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    // True when the driver draws on the CPU (Mesa's llvmpipe, softpipe and the like).
    bool softwareRasteriser() const { return software_; }
    int samples() const { return samples_; }
    float renderScale() const { return renderScale_; }

private:
    GlRenderer() = default;
    // A mesh's vertices stored once each with a list of indices: the triangles are the same,
    // but a corner shared by two triangles (a face's two halves) is shaded once, not twice.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;    // indices
        GLenum indexType = 0; // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
    };
    void Draw(const FrameData& frame, GlTarget& target);
    void ShadowPass(const FrameData& frame);
    void SkyPass(const FrameData& frame);
    enum class Pass { Shadow, Color };
    void SurfaceUniforms(const FrameData& frame, GlProgram& program);
    // Switches to the program the material needs and sets its uniforms.
    void MaterialUniforms(const Material& m, const Texture* texture);
    void SetBlend(int blendMode);
    void OverlayState();
    // Draws `from`'s picture over the whole of the bound framebuffer of that size: filtered when
    // the sizes differ, texel for texel when they match. A draw of a program of our own, not a
    // framebuffer blit: the driver's blit compiled code of its own on first use (about a tenth of
    // a second at start on a software rasteriser, for the stretch and the copy to the window).
    void DrawPicture(const GlTarget& from, int width, int height);
    // Binds the framebuffer the frame's picture is in (the window's, or main_) for the interface.
    void BindPicture();
    // Stretches a scaled-down 3D view into the window if the frame has not yet (see DrawFrame).
    void FinishPicture();
    // A tiny draw in the state a real draw with this material, texture, blending and depth
    // writes uses, into a picture of the 3D view's formats: the driver compiles its code for
    // that state now instead of in the middle of play. Each state once.
    void PrepareSurfaceState(const Material& material, const Texture* texture, int blendMode,
                             bool depthWrite);
    // A texture like `t` for what the driver tells apart (format, filtering, wrapping, mipmaps,
    // power-of-two sides), 4 x 4 or 3 x 3 texels.
    const Texture& StandIn(const Texture& t);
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
    GlProgram surface_, surfaceTextured_, depth_, sky_, ui_, copy_;
    GlProgram* current_ = nullptr; // the surface program in use
    GlTarget main_, offscreen_;    // main_: the full-size picture when the 3D view is full size
    GlTarget scene_;               // the 3D view below full resolution, stretched into the window
    bool inWindow_ = false;        // the last frame's picture is in the window's back buffer
    bool stretchPending_ = false;  // scene_ is drawn but not yet stretched into the window
    std::function<void()> deferredShow_;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    int shadowSize_ = kDefaultShadowMapSize;
    GLuint emptyVao_ = 0;
    GLuint streamVao_ = 0, streamVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint repeatSampler_ = 0, clampSampler_ = 0, nearestRepeat_ = 0, nearestClamp_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    TexturePtr white_;
    bool releasePixels_ = false;
    std::set<uint32_t> preparedStates_;
    std::map<uint32_t, TexturePtr> standIns_;
    GlTarget prepareView_, prepareOverlay_; // tiny pictures of the 3D view's and the interface's formats
};

} // namespace br
