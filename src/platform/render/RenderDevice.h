#pragma once
// Engine only: the GPU side of the renderer. Headless worlds have none; the window backend
// installs the OpenGL one.
#include <cstdint>
#include <vector>

namespace br {

struct FrameData;
struct Texture;
class Material;
class UiBatch;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // Draws a camera's frame into the window's picture.
    virtual void DrawFrame(const FrameData& frame) = 0;
    // Draws the interface on top, in list order.
    virtual void DrawOverlay(const UiBatch& batch, int width, int height) = 0;
    // Draws a frame into an offscreen picture and reads it back (rows from the top, straight alpha).
    virtual bool DrawToPixels(const FrameData& frame, int width, int height, std::vector<uint8_t>& rgba) = 0;
    // Uploads a texture now rather than at its first draw, and readies the interface's drawing
    // with a texture of its kind (the loading screen prepares a level's).
    virtual void PrepareTexture(const Texture& /*texture*/) {}
    // Readies drawing with a material now rather than at its first draw in play: as a model
    // (`texture` null), or as geometry made on the CPU each frame (particles, trails) that samples
    // `texture` in place of the material's own.
    virtual void PrepareMaterial(const Material& /*material*/, const Texture* /*texture*/) {}
    // A mesh built at run time is gone for good (a merged batch rebuilt): its GPU copy may go.
    virtual void ForgetMesh(uint64_t /*id*/) {}
    // Texels along a side of the sun's shadow map: the shadow box moves in whole texels of it.
    virtual int shadowMapSize() const { return kDefaultShadowMapSize; }
    static constexpr int kDefaultShadowMapSize = 1024;
};

} // namespace br
