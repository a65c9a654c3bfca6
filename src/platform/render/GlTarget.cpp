/*
 * Drawing goes into one framebuffer and comes out as a single-sampled colour texture: the drawn
 * texture itself, or with more than one sample a second texture filled by a blit. Ensure must run
 * first with a GL context current, then Bind, the drawing, Resolve, and last Read or texture(). A
 * non-zero resolveFbo_ is what tells the later steps that the second texture exists. These calls
 * leave their GL bindings changed, so Bind is needed again before more drawing.
 */
#include "platform/render/GlTarget.h"

#include <algorithm>
#include <cstddef>

namespace br {

namespace {

// Allocates storage without filling it, so the pixels are undefined until something is drawn or
// blitted in.
GLuint PlainColour(int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return t;
}

} // namespace

void GlTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    // color_ names a texture or a renderbuffer depending on samples_, so samples_ must still hold
    // the value color_ was created with.
    if (color_) (samples_ <= 1 ? glDeleteTextures : glDeleteRenderbuffers)(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (resolveColor_) glDeleteTextures(1, &resolveColor_);
    fbo_ = resolveFbo_ = color_ = depth_ = resolveColor_ = 0;
    width_ = height_ = 0;
}

void GlTarget::Ensure(int width, int height, int samples, bool depth) {
    // A zero or negative size, such as that of a 0x0 window, becomes 1x1, since GL cannot complete
    // a framebuffer with an empty attachment.
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged request keeps the picture and its GL names; any rebuild makes names taken
    // earlier from texture() stale.
    if (width == width_ && height == height_ && samples == samples_ && depth == hasDepth_ && fbo_) return;
    // This has to come before the fields below are overwritten, because it picks the delete call
    // by the old sample count.
    Release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    hasDepth_ = depth;
    if (samples <= 1) {
        color_ = PlainColour(width, height);
    } else {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    }
    if (depth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (samples <= 1)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);

    // Without multisampling the drawn picture is its own plain copy.
    if (samples <= 1) return;
    resolveColor_ = PlainColour(width, height);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
}

void GlTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

void GlTarget::Resolve() const {
    if (!resolveFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // GL demands equal source and target rectangles when it resolves samples, hence the same size
    // twice.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlTarget::Read(std::vector<uint8_t>& rgba) const {
    ReadFramebuffer(resolveFbo_ ? resolveFbo_ : fbo_, width_, height_, rgba);
}

void GlTarget::ReadFramebuffer(GLuint fbo, int width, int height, std::vector<uint8_t>& rgba) {
    size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    if (fbo == 0) glReadBuffer(GL_BACK);
    // Rows are packed without padding to match the buffer size. With an alignment of 8, a picture
    // 3 pixels wide would take 16 bytes a row instead of 12 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads from the bottom row up: swapped in place, a row at a time (a window-sized copy
    // would be several megabytes more at the moment the screenshot is taken).
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(top) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(top + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(bottom) * row));
}

} // namespace br
