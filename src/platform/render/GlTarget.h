#pragma once
// Engine only: an offscreen picture to draw into (multisampled when asked), with a plain copy
// that can be read back, or drawn from as a texture.
#include <epoxy/gl.h>
#include <vector>

namespace br {

class GlTarget {
public:
    GlTarget() = default;
    ~GlTarget() { Release(); }
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // (Re)creates the buffers when the size, sample count or depth need changed. Without
    // `depth` the picture has no depth buffer (one only drawn over in 2D and copied into).
    void Ensure(int width, int height, int samples, bool depth = true);
    // Binds the drawing buffers and sets the viewport.
    void Bind() const;
    // Copies the drawn picture (resolving the samples) into the plain copy.
    void Resolve() const;
    // Reads the plain copy, rows from the top.
    void Read(std::vector<uint8_t>& rgba) const;
    // Reads a framebuffer's colour (0: the window's back buffer), rows from the top.
    static void ReadFramebuffer(GLuint fbo, int width, int height, std::vector<uint8_t>& rgba);
    // The plain copy as a texture, to draw from (after Resolve when multisampled).
    GLuint texture() const { return resolveFbo_ ? resolveColor_ : color_; }

    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();

    int width_ = 0, height_ = 0, samples_ = 0;
    bool hasDepth_ = true;
    // The colour is a texture when it is the plain copy (no samples), else a renderbuffer with
    // the resolved texture beside it; depth is always a renderbuffer.
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
};

} // namespace br
