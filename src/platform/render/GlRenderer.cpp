/*
 * Draws a prepared frame with OpenGL. Create builds the programs, samplers, buffers and shadow
 * map; DrawFrame runs the shadow, opaque, sky, see-through and CPU-made passes in that order;
 * DrawOverlay adds the interface and Present completes the picture. Below full scale the view goes
 * to a small target, stretched into the window later by FinishPicture. Meshes and textures are
 * uploaded on first use, and the Prepare functions draw tiny triangles to meet new driver states
 * early. `current_` names the surface program in use and must be set again after another program
 * is bound.
 */
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <string>
#include <string_view>

#include "platform/render/ColorSpace.h"
#include "platform/render/FrameData.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/UiBatch.h"

namespace br {

namespace {

// An interface vertex as the GPU reads it. Create ties these three fields to attributes 0, 1 and
// 2, so a change of type here needs the same change there.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    uint8_t color[4];
};

// A bound sampler object overrides the texture's own filter and wrap settings, so one texture can
// be clamped in the interface and repeated on a model.
GLuint MakeSampler(GLint minFilter, GLint magFilter, GLint wrap) {
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magFilter);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    return s;
}

// The next mipmap level: each texel the mean of the (up to) 2 x 2 texels it covers.
void HalveImage(const std::vector<uint8_t>& src, int w, int h, std::vector<uint8_t>& dst, int nw, int nh) {
    dst.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
    auto at = [&](int x, int y, int k) {
        return static_cast<unsigned>(
            src[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                static_cast<size_t>(k)]);
    };
    for (int y = 0; y < nh; ++y) {
        // The clamp matters once a side is down to one texel: with h = 1 both rows are row 0,
        // which is then counted twice and the mean stays right.
        int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            uint8_t* out =
                &dst[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * 4];
            // Adding 2 before dividing by 4 rounds to nearest: texels 1, 1, 1, 0 give (3 + 2) / 4
            // = 1 instead of 0.
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<uint8_t>(
                    (at(x0, y0, k) + at(x1, y0, k) + at(x0, y1, k) + at(x1, y1, k) + 2) / 4);
        }
    }
}

// The distinct vertices of a triangle list (in the order first met) and each corner's index
// into them. Vertices are equal when every byte is (the padding is always zero).
template <typename Index>
void ShareVertices(const std::vector<MeshVertex>& corners, std::vector<MeshVertex>& unique,
                   std::vector<Index>& indices) {
    // The keys are views of the bytes in `corners`, not copies, so that list must not move or
    // change while the map lives.
    std::unordered_map<std::string_view, Index> seen;
    seen.reserve(corners.size());
    unique.reserve(corners.size());
    indices.reserve(corners.size());
    for (const MeshVertex& v : corners) {
        std::string_view bytes(reinterpret_cast<const char*>(&v), sizeof v);
        // The next free index is offered; a vertex seen before keeps its old one. Corners A B C A
        // C D give the vertices A B C D and the indices 0 1 2 0 2 3.
        auto [it, fresh] = seen.try_emplace(bytes, static_cast<Index>(unique.size()));
        if (fresh) unique.push_back(v);
        indices.push_back(it->second);
    }
}

// Fills whichever array and element buffers are bound, so the caller binds the mesh's vertex array
// and both buffers first.
template <typename Index> void UploadShared(const std::vector<MeshVertex>& corners) {
    std::vector<MeshVertex> unique;
    std::vector<Index> indices;
    ShareVertices(corners, unique, indices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(MeshVertex)), unique.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(Index)),
                 indices.data(), GL_STATIC_DRAW);
}

bool PowerOfTwo(int v) {
    // A power of two has a single bit set, which v - 1 clears: 8 & 7 = 0, but 6 & 5 = 4.
    return v > 0 && (v & (v - 1)) == 0;
}

// Textures sampled with mipmaps get their chain at upload (see TextureFor).
bool Mipmapped(const Texture& t) {
    // HalveImage steps through four bytes a texel, so one-channel textures must stay out of this.
    return t.smooth && t.repeat && !t.alphaOnly;
}

// What of a texture makes the driver compile different code for sampling it.
uint32_t TextureKind(const Texture* t) {
    // Zero is kept for no texture; bit 0 sets every real one apart from it.
    if (!t) return 0;
    // A smooth, repeating, four-channel 256 x 256 texture gives 1 + 4 + 8 + 16 + 32 = 61.
    return 1u | (t->alphaOnly ? 2u : 0u) | (t->smooth ? 4u : 0u) | (t->repeat ? 8u : 0u) |
           (PowerOfTwo(t->width) ? 16u : 0u) | (PowerOfTwo(t->height) ? 32u : 0u);
}

bool IsSoftwareRasteriser() {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // GL returns null when it cannot answer, for instance without a current context; the machine
    // then counts as having a GPU.
    if (!name) return false;
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The name is in lower case by now, so these entries must be too.
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software"})
        if (n.find(cpu) != std::string::npos) return true;
    return false;
}

} // namespace

// Needs a current GL context. Returns null with the loader's message in `error` when one of the
// programs fails to load.
std::unique_ptr<GlRenderer> GlRenderer::Create(const std::string& assetsDir, int samples, float renderScale,
                                               bool gles, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    static std::atomic<uint64_t> contexts{0};
    // Each renderer gets its own number, starting at 1. Textures are stamped with it, so
    // TextureFor can tell a GL name made under another renderer from its own.
    r->serial_ = ++contexts;
    r->assetsDir_ = assetsDir;
    r->software_ = IsSoftwareRasteriser();
    // Must be settled before the shadow map is allocated below; the shadow viewport and the bias
    // use the same size.
    if (r->software_) r->shadowSize_ = kSoftwareShadowMapSize;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // No multisampling on a software rasteriser; elsewhere the request is held to what the driver
    // offers.
    r->samples_ = r->software_ ? 0 : std::clamp(samples, 0, static_cast<int>(maxSamples));
    // Zero or less asks for the default, which depends on the kind of rasteriser.
    if (renderScale <= 0) renderScale = r->software_ ? kSoftwareRenderScale : 1.0f;
    r->renderScale_ = std::clamp(renderScale, 0.25f, 1.0f);
    // Untextured surfaces (most of them) skip the texture fetch altogether.
    if (!r->surface_.Load(assetsDir, "surface", gles, error) ||
        !r->surfaceTextured_.Load(assetsDir, "surface", gles, error, "#define TEXTURED\n") ||
        !r->depth_.Load(assetsDir, "depth", gles, error) || !r->sky_.Load(assetsDir, "sky", gles, error) ||
        !r->ui_.Load(assetsDir, "ui", gles, error) || !r->copy_.Load(assetsDir, "copy", gles, error))
        return nullptr;

    // A core profile refuses to draw without a vertex array bound, even when no attribute is read.
    // The sky and copy passes use this one.
    glGenVertexArrays(1, &r->emptyVao_);
    glGenVertexArrays(1, &r->streamVao_);
    glGenBuffers(1, &r->streamVbo_);
    glBindVertexArray(r->streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->streamVbo_);
    // The layout is recorded in the bound vertex array against the bound buffer, so both binds
    // come first.
    VertexLayout();
    glGenVertexArrays(1, &r->uiVao_);
    glGenBuffers(1, &r->uiVbo_);
    glBindVertexArray(r->uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes to 0..1, so 255 arrives as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    r->repeatSampler_ = MakeSampler(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT);
    r->clampSampler_ = MakeSampler(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    r->nearestRepeat_ = MakeSampler(GL_NEAREST, GL_NEAREST, GL_REPEAT);
    r->nearestClamp_ = MakeSampler(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);

    glGenTextures(1, &r->shadowMap_);
    glBindTexture(GL_TEXTURE_2D, r->shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, r->shadowSize_, r->shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup now compares a reference depth with the stored one instead of returning the depth,
    // and linear filtering blends the results of neighbouring comparisons into a soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &r->shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, r->shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, r->shadowMap_, 0);
    // The framebuffer has depth only. Without a colour attachment, desktop GL 3.3 needs the draw
    // and read buffers set to none to accept it as complete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r->white_ = TextureLibrary::White();
    return r;
}

// The GL context must still be current here, as each delete goes to whichever context is.
GlRenderer::~GlRenderer() {
    for (auto& [kind, t] : standIns_)
        if (t->glContextInternal == serial_) glDeleteTextures(1, &t->glIdInternal);
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        GLuint buffers[] = {m.vbo, m.ebo};
        glDeleteBuffers(2, buffers);
    }
    GLuint samplers[] = {repeatSampler_, clampSampler_, nearestRepeat_, nearestClamp_};
    glDeleteSamplers(4, samplers);
    glDeleteTextures(1, &shadowMap_);
    glDeleteFramebuffers(1, &shadowFbo_);
    GLuint vaos[] = {emptyVao_, streamVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint vbos[] = {streamVbo_, uiVbo_};
    glDeleteBuffers(2, vbos);
}

void GlRenderer::VertexLayout() {
    auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(3);
    // GL_FALSE keeps the bone as a plain number: bone 3 arrives as 3.0, not 3/255.
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(MeshVertex, bone)));
}

// Returns the GPU copy of a mesh, uploading it the first time its id is met. An upload changes the
// bound vertex array and array buffer, so callers bind what they need afterwards.
const GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    auto it = meshes_.find(mesh.id);
    if (it != meshes_.end()) return it->second;
    // Meshes never change once built, so one upload serves for good.
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo); // part of the vertex array's state
    // Every distinct vertex has an index below the corner count.
    bool shortIndices = mesh.vertices.size() <= 65536;
    // With 65536 corners the highest possible index is 65535, which still fits in 16 bits.
    if (shortIndices)
        UploadShared<uint16_t>(mesh.vertices);
    else
        UploadShared<uint32_t>(mesh.vertices);
    VertexLayout();
    // Counts the indices, one for each corner, not the fewer shared vertices; glDrawElements
    // expects this number.
    g.count = static_cast<GLsizei>(mesh.vertices.size());
    g.indexType = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    return meshes_.emplace(mesh.id, g).first->second;
}

// Frees the buffers of one mesh; an id that was not uploaded is ignored. Drawing the mesh again
// later would simply upload it anew.
void GlRenderer::ForgetMesh(uint64_t id) {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    GLuint buffers[] = {it->second.vbo, it->second.ebo};
    glDeleteBuffers(2, buffers);
    meshes_.erase(it);
}

GLuint GlRenderer::TextureFor(const Texture& t) {
    auto& tex = const_cast<Texture&>(t); // only the GPU bookkeeping fields change
    // A GL name has meaning only in the context that made it, so one stamped with another serial
    // is replaced and not reused.
    bool fresh = tex.glContextInternal != serial_ || !tex.glIdInternal;
    if (fresh) {
        glGenTextures(1, &tex.glIdInternal);
        tex.glContextInternal = serial_;
        // The new name has no image yet; with this at 0, any other version triggers the upload
        // below.
        tex.uploadedVersionInternal = 0;
    }
    if (tex.uploadedVersionInternal != tex.version) {
        glBindTexture(GL_TEXTURE_2D, tex.glIdInternal);
        // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 3 texels
        // wide would be read with a gap after each row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        size_t channels = tex.alphaOnly ? 1 : 4;
        // When the pixel data does not match the stated size, a single white texel is uploaded, so
        // the driver does not read past the end of the list.
        bool ok =
            tex.rgba.size() == static_cast<size_t>(tex.width) * static_cast<size_t>(tex.height) * channels &&
            tex.width > 0;
        static const uint8_t kWhite[4] = {255, 255, 255, 255};
        int w = ok ? tex.width : 1, h = ok ? tex.height : 1;
        if (tex.alphaOnly) {
            // A quarter of the memory of RGBA: one channel, read back as white with that alpha.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE,
                         ok ? tex.rgba.data() : kWhite);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         ok ? tex.rgba.data() : kWhite);
        }
        // Only smooth repeating textures are sampled with mipmaps (see MaterialUniforms). Their chain
        // is made here: the driver's own mipmap generation compiles code on first use on a
        // software rasteriser, which showed as a stall at start.
        int levels = 0;
        if (ok && Mipmapped(tex)) {
            std::vector<uint8_t> level = tex.rgba, next;
            // Each side halves until both are 1: 8 x 2 becomes 4 x 1, 2 x 1, 1 x 1, so `levels`
            // ends at 3. A side already at 1 stays there.
            while (w > 1 || h > 1) {
                int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
                HalveImage(level, w, h, next, nw, nh);
                level.swap(next);
                w = nw;
                h = nh;
                glTexImage2D(GL_TEXTURE_2D, ++levels, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             level.data());
            }
        }
        // Tells GL where the chain ends. The default expects many more levels, and a mipmapped
        // lookup would treat the texture as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
        tex.uploadedVersionInternal = tex.version;
        // Swapping with an empty list gives the memory back, where clear() would keep it reserved.
        // The version recorded above stops a second upload from the emptied list.
        if (releasePixels_ && ok) std::vector<uint8_t>().swap(tex.rgba);
    }
    return tex.glIdInternal;
}

// Returns a small white texture of the same kind as `t`, made once per kind, for drawing in
// preparation.
const Texture& GlRenderer::StandIn(const Texture& t) {
    uint32_t kind = TextureKind(&t);
    TexturePtr& s = standIns_[kind];
    if (!s) {
        s = std::make_shared<Texture>();
        s->width = PowerOfTwo(t.width) ? 4 : 3;
        s->height = PowerOfTwo(t.height) ? 4 : 3;
        s->smooth = t.smooth;
        s->repeat = t.repeat;
        s->alphaOnly = t.alphaOnly;
        s->rgba.assign(static_cast<size_t>(s->width * s->height * (t.alphaOnly ? 1 : 4)), 255);
    }
    return *s;
}

// Uploads the texture now and draws one small triangle in the interface's state, so the driver
// meets that combination before the interface first needs it.
void GlRenderer::PrepareTexture(const Texture& texture) {
    // Comes before the early return: every texture needs its upload, even when its kind has been
    // prepared.
    TextureFor(texture);
    // The low byte keeps these keys apart from those of PrepareSurfaceState, which hold twice the
    // blend mode plus a depth bit: mode 2 with depth writes gives 5.
    uint32_t key = (TextureKind(&texture) << 8) | 0xff; // the interface's program
    if (!preparedStates_.insert(key).second) return;
    // The interface's picture: the window's own (with a depth buffer at full scale) or the one
    // the scaled-down 3D view is stretched into (colour only).
    bool full = renderScale_ >= 1;
    prepareOverlay_.Ensure(4, 4, full ? samples_ : 0, full);
    prepareOverlay_.Bind();
    OverlayState();
    glUniform2f(ui_.Uniform("uScreenSize"), 4, 4);
    glBindTexture(GL_TEXTURE_2D, TextureFor(StandIn(texture)));
    glBindSampler(0, texture.smooth ? clampSampler_ : nearestClamp_);
    // On a 4 x 4 screen the triangle (0,0), (8,0), (0,8) covers everything, its long edge passing
    // through the corner (4,4).
    UiVertex v[3] = {{{0, 0}, {0, 0}, {255, 255, 255, 255}},
                     {{8, 0}, {1, 0}, {255, 255, 255, 255}},
                     {{0, 8}, {0, 1}, {255, 255, 255, 255}}};
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::PrepareMaterial(const Material& m, const Texture* texture) {
    if (m.shader == MaterialShader::Sky) return; // the sky pass: one state for every sky
    if (!texture) {
        // Models: opaque ones write depth, see-through ones (drawn after the sky) do not.
        PrepareSurfaceState(m, nullptr, static_cast<int>(m.blend), m.blend == BlendMode::Opaque);
        return;
    }
    // Geometry made on the CPU: blended and without depth writes (see DrawTransient).
    PrepareSurfaceState(m, texture,
                        static_cast<int>(m.blend == BlendMode::Opaque ? BlendMode::Alpha : m.blend), false);
}

// Draws one triangle with the given texture kind, blend mode and depth writes into a tiny target,
// once per combination. `texture` replaces the material's own when it is given, as in
// MaterialUniforms.
void GlRenderer::PrepareSurfaceState(const Material& m, const Texture* texture, int blendMode,
                                     bool depthWrite) {
    const Texture* t = texture ? texture : m.mainTexture.get();
    uint32_t key = (TextureKind(t) << 8) | (static_cast<uint32_t>(blendMode) << 1) | (depthWrite ? 1u : 0u);
    // Inserting marks the combination as done; a second request for it returns here without
    // touching any GL state.
    if (!preparedStates_.insert(key).second) return;
    prepareView_.Ensure(4, 4, samples_);
    prepareView_.Bind();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    // Another program may be in use by now, so the null makes MaterialUniforms bind its own before
    // setting uniforms.
    current_ = nullptr;
    // Must come before the matrices below, because it chooses the program that `current_` then
    // names.
    MaterialUniforms(m, t ? &StandIn(*t) : nullptr);
    glDisable(GL_CULL_FACE); // the tiny triangle shows whichever way it winds
    SetBlend(blendMode);
    glm::mat4 identity(1);
    glUniformMatrix4fv(current_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix4fv(current_->Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix4fv(current_->Uniform("uBones"), 1, GL_FALSE, glm::value_ptr(identity));
    glUniform1i(current_->Uniform("uMainTexture"), 0);
    glUniform1i(current_->Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glBindSampler(1, 0);
    glActiveTexture(GL_TEXTURE0);
    MeshVertex v[3];
    // In clip coordinates the corners (-1,-1), (3,-1), (-1,3) cover the whole -1..1 square; the
    // long edge passes through (1,1).
    v[0].position = {-1, -1, 0.5f};
    v[1].position = {3, -1, 0.5f};
    v[2].position = {-1, 3, 0.5f};
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Cleared again so that later work does not rely on the uniforms set here.
    current_ = nullptr;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::SetBlend(int blendMode) {
    auto mode = static_cast<BlendMode>(blendMode);
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Additive draws add their colour weighted by alpha and leave the target's alpha alone. The
    // other branch also builds up coverage: alpha 0.5 over an empty target leaves 0.5, which
    // DrawToPixels needs for its transparent background.
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Sets what PrepareTexture and DrawOverlay share, so the prepared state is the one drawn later. It
// leaves the interface's program, texture unit 0 and vertex array bound; callers add the screen
// size, texture, sampler and vertices, and turn blending off afterwards.
void GlRenderer::OverlayState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_.Use();
    glUniform1i(ui_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
}

// Renders the opaque casters' depth as seen from the sun into the shadow map. It leaves its own
// framebuffer, viewport and winding set, which Draw replaces before the colour pass.
void GlRenderer::ShadowPass(const FrameData& frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // On a GPU every face casts, so thin parts (blades, planks) cast from both sides. On a
    // software rasteriser only faces turned to the sun do (the light's view does not mirror, so
    // those arrive anticlockwise), except for two-sided materials: every closed part still casts
    // from the same near side, and the CPU sets up half the triangles (0.4-0.5 ms of a frame).
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so that a lit surface does not shade
    // itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    glUniformMatrix4fv(depth_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.lighting.lightViewProjection));
    DrawItems(frame, frame.opaque, Pass::Shadow);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Fills the background from the sky material, which must not be null; Draw checks that. It leaves
// depth writes off and its own program in use.
void GlRenderer::SkyPass(const FrameData& frame) {
    const Material& s = *frame.lighting.sky;
    // Drawn after the opaque world at the far plane: hidden pixels fail the depth test early.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    glm::mat4 inv = glm::inverse(frame.view.viewProjection);
    glUniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inv));
    // The disc's edge cosines, worked out once here rather than at every pixel.
    glm::vec2 disc =
        s.sunSize > 0 ? glm::vec2(std::cos(s.sunSize), std::cos(s.sunSize * 0.7f)) : glm::vec2(2, 2);
    // The first value is the cosine at the full angle, the second at 0.7 of it: a size of 0.1
    // gives about 0.995 and 0.998. Without a size both are 2, which no cosine reaches, so no
    // direction falls within the disc.
    glUniform2f(sky_.Uniform("uSunDisc"), disc.x, disc.y);
    glUniform3fv(sky_.Uniform("uCameraPosition"), 1, glm::value_ptr(frame.view.position));
    glUniform3f(sky_.Uniform("uTop"), s.skyTop.r, s.skyTop.g, s.skyTop.b);
    glUniform3f(sky_.Uniform("uHorizon"), s.skyHorizon.r, s.skyHorizon.g, s.skyHorizon.b);
    glUniform3f(sky_.Uniform("uBottom"), s.skyBottom.r, s.skyBottom.g, s.skyBottom.b);
    // The floor keeps a zero or negative exponent out of the shader.
    glUniform1f(sky_.Uniform("uExponent"), std::max(0.05f, s.skyExponent));
    glUniform3fv(sky_.Uniform("uSunDirection"), 1, glm::value_ptr(frame.lighting.sunDirection));
    glUniform3f(sky_.Uniform("uSunColor"), s.sunColor.r, s.sunColor.g, s.sunColor.b);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Sets the values that hold for the whole frame. Uniforms belong to one program, so Draw calls
// this for the plain and the textured variant alike.
void GlRenderer::SurfaceUniforms(const FrameData& frame, GlProgram& p) {
    const FrameLighting& l = frame.lighting;
    p.Use();
    glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(frame.view.viewProjection));
    glUniform3fv(p.Uniform("uCameraPosition"), 1, glm::value_ptr(frame.view.position));
    glUniform3fv(p.Uniform("uSunDirection"), 1, glm::value_ptr(l.sunDirection));
    glUniform3fv(p.Uniform("uSunColor"), 1, glm::value_ptr(l.sunColor));
    glUniform3fv(p.Uniform("uAmbientSky"), 1, glm::value_ptr(l.ambientSky));
    glUniform3fv(p.Uniform("uAmbientGround"), 1, glm::value_ptr(l.ambientGround));
    bool shadows = l.shadows && !frame.offscreen;
    glUniform1f(p.Uniform("uShadowOn"), shadows ? 1.0f : 0.0f);
    glUniform1f(p.Uniform("uShadowStrength"), l.shadowStrength);
    // About a texel and a half of the map, in its depth units.
    const glm::mat4& lvp = l.lightViewProjection;
    // Clip space is 2 units wide. A row of length 1/32 (a box 64 m wide) on a 1024 map gives 2 /
    // (1/32 * 1024) = 0.0625 m a texel.
    float texelMetres = 2.0f / (std::max(1e-6f, glm::length(glm::vec3(lvp[0][0], lvp[1][0], lvp[2][0]))) *
                                static_cast<float>(shadowSize_));
    // Clip depth runs over 2 units but the map stores 0..1, hence the half. For a light box 100 m
    // deep the row has length 0.02, which gives 0.01 a metre.
    float depthPerMetre = 0.5f * glm::length(glm::vec3(lvp[0][2], lvp[1][2], lvp[2][2]));
    glUniform1f(p.Uniform("uShadowBias"), 1.5f * texelMetres * depthPerMetre);
    glUniformMatrix4fv(p.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(l.lightViewProjection));
    glUniform1f(p.Uniform("uFogOn"), l.fog && !frame.offscreen ? 1.0f : 0.0f);
    glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(l.fogColor));
    glUniform2f(p.Uniform("uFogRange"), l.fogStart, l.fogEnd);
    glUniform1i(p.Uniform("uMainTexture"), 0);
    glUniform1i(p.Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // No sampler object here: it would override the comparison mode set on the shadow map itself.
    glBindSampler(1, 0);
    // Back to unit 0, because TextureFor and MaterialUniforms bind to whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
}

// Sets one material on the surface program that suits it and leaves that program in `current_`. A
// texture passed in wins over the material's own.
void GlRenderer::MaterialUniforms(const Material& m, const Texture* texture) {
    const Texture* t = texture ? texture : m.mainTexture.get();
    GlProgram& p = t ? surfaceTextured_ : surface_;
    // glUniform calls reach the program in use, so `current_` has to be right here; skipping a
    // needless Use() saves a state change per material.
    if (current_ != &p) {
        current_ = &p;
        p.Use();
    }
    glUniform4f(p.Uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glm::vec3 e = ToLinear(m.emission);
    glUniform3fv(p.Uniform("uEmission"), 1, glm::value_ptr(e));
    glUniform1f(p.Uniform("uGloss"), m.gloss);
    glUniform1f(p.Uniform("uUnlit"), m.shader == MaterialShader::Lit ? 0.0f : 1.0f);
    if (t) {
        glUniform4f(p.Uniform("uTextureTransform"), m.mainTextureScale.x, m.mainTextureScale.y,
                    m.mainTextureOffset.x, m.mainTextureOffset.y);
        // TextureFor binds only when it uploads, so the bind is still needed here.
        glBindTexture(GL_TEXTURE_2D, TextureFor(*t));
        glBindSampler(0, t->smooth ? (t->repeat ? repeatSampler_ : clampSampler_)
                                   : (t->repeat ? nearestRepeat_ : nearestClamp_));
    }
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

// Draws the items of one list that belong to the given pass. The shadow pass keeps a single
// program and needs only bones; the colour pass sets up each material as it comes.
void GlRenderer::DrawItems(const FrameData& frame, const std::vector<DrawItem>& items, Pass pass) {
    GLint bones = pass == Pass::Color ? -1 : depth_.Uniform("uBones");
    const Material* material = nullptr;
    bool culling = false; // the shadow pass's culling state
    for (const DrawItem& d : items) {
        // One list serves both passes: a caster outside the view is skipped in colour, and an item
        // in view that casts nothing is skipped in shadow.
        if (pass == Pass::Shadow ? !d.castShadows : !d.inView) continue;
        // Culling should be the opposite of doubleSided, so equal values mean the state is wrong
        // and flips. It starts off, as ShadowPass left it: the first one-sided item turns it on,
        // the next two-sided one turns it off.
        if (pass == Pass::Shadow && software_ && culling == d.material->doubleSided) {
            culling = !culling;
            (culling ? glEnable : glDisable)(GL_CULL_FACE);
        }
        // Neighbouring items with the same material skip this set-up. The bone location is fetched
        // again because the material may have changed the program.
        if (pass == Pass::Color && d.material != material) {
            material = d.material;
            MaterialUniforms(*material, nullptr);
            SetBlend(static_cast<int>(material->blend));
            bones = current_->Uniform("uBones");
        }
        // An item's matrices lie one after another in the frame's list, so the first one's address
        // is enough for all boneCount of them.
        glUniformMatrix4fv(bones, static_cast<GLsizei>(d.boneCount), GL_FALSE,
                           glm::value_ptr(frame.bones[d.boneOffset]));
        const GpuMesh& g = MeshFor(*d.mesh);
        glBindVertexArray(g.vao);
        // The null pointer is an offset of 0 into the element buffer held by the bound vertex
        // array.
        glDrawElements(GL_TRIANGLES, g.count, g.indexType, nullptr);
    }
}

// Draws the batches of CPU-made triangles from one shared buffer, in the order Finish sorted them.
void GlRenderer::DrawTransient(const FrameData& frame) {
    if (frame.transientBatches.empty()) return;
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // Orphaning the old storage lets the driver keep drawing from it while this frame's fills.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.transient.size() * sizeof(MeshVertex)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(frame.transient.size() * sizeof(MeshVertex)),
                    frame.transient.data());
    // These vertices are already in world space, so their single bone changes nothing.
    glm::mat4 identity(1);
    // The batches are still tested against the scene's depth but do not hide one another.
    glDepthMask(GL_FALSE);
    for (const TransientBatch& b : frame.transientBatches) {
        MaterialUniforms(*b.material, b.texture);
        glUniformMatrix4fv(current_->Uniform("uBones"), 1, GL_FALSE, glm::value_ptr(identity));
        // Must follow MaterialUniforms, which may just have turned culling on; these triangles
        // show from both sides.
        glDisable(GL_CULL_FACE);
        SetBlend(
            static_cast<int>(b.material->blend == BlendMode::Opaque ? BlendMode::Alpha : b.material->blend));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    glDepthMask(GL_TRUE);
}

// Renders one view into `target`. The shadow map comes first because the surfaces read it; the sky
// fills what the opaque draws left open, and blended draws go last, over both.
void GlRenderer::Draw(const FrameData& frame, GlTarget& target) {
    bool shadows = frame.lighting.shadows && !frame.offscreen;
    if (shadows) ShadowPass(frame);
    // The last frame's swap waits for everything handed to the driver: the last picture, which
    // the raster threads drew while this frame's game step and casters ran, and now the shadow
    // map, which the view's first draw would wait for anyway.
    ShowDeferred();
    target.Bind();
    const glm::vec4& c = frame.lighting.clearColor;
    glClearColor(c.r, c.g, c.b, c.a);
    // Comes before the clear, because glClear leaves the depth buffer alone while depth writes are
    // off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view mirrors Z (see Camera), so outward faces arrive clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    // Opaque draws come near to far (see FrameBuilder), so hidden pixels mostly fail the depth
    // test before shading; a depth pre-pass measured slower on the software rasteriser.
    SurfaceUniforms(frame, surface_);
    SurfaceUniforms(frame, surfaceTextured_);
    // The second call above left this program in use, so the record matches it.
    current_ = &surfaceTextured_;
    DrawItems(frame, frame.opaque, Pass::Color);
    if (frame.lighting.sky && !frame.offscreen) SkyPass(frame);
    // The sky pass may have bound its own program. Without this reset, MaterialUniforms could take
    // its program as still in use and set uniforms on the sky's.
    current_ = nullptr;
    DrawItems(frame, frame.transparent, Pass::Color);
    DrawTransient(frame);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Draws the frame's 3D view, either into a full-size target or, below full scale, into a smaller
// one whose stretch is left for FinishPicture.
void GlRenderer::DrawFrame(const FrameData& frame) {
    int w = frame.view.width, h = frame.view.height;
    pictureWidth_ = std::max(1, w);
    pictureHeight_ = std::max(1, h);
    // Below full scale the window's back buffer becomes the picture. At 0.75 a 1280 x 720 view is
    // drawn at 960 x 540.
    inWindow_ = renderScale_ < 1;
    if (!inWindow_) {
        main_.Ensure(w, h, samples_);
        Draw(frame, main_);
        return;
    }
    // The 3D view at the lower resolution, then stretched (filtered) straight over the window's
    // back buffer, where the interface is drawn on top: no full-size picture of our own to
    // fill and copy into the window again (about a frame's tenth on a software rasteriser).
    scene_.Ensure(std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * renderScale_))),
                  std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * renderScale_))), samples_);
    Draw(frame, scene_);
    // The stretch waits until the view is drawn, so it comes as late as it can: with the
    // interface (FinishPicture). The view goes to the driver now, and on a software rasteriser
    // the raster threads draw it while this thread builds the interface's lists.
    glFlush();
    stretchPending_ = true;
}

// Makes the picture the current draw target: the full-size target, or the window's back buffer
// when the view is scaled down.
void GlRenderer::BindPicture() {
    if (!inWindow_) {
        main_.Bind();
        return;
    }
    ShowDeferred(); // the window's back buffer is about to be drawn into
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, pictureWidth_, pictureHeight_);
}

// Stretches the small view over the window if that is still due. DrawOverlay, Present and
// ReadFrame all call it, so whichever comes first does the work and the others find nothing to do.
void GlRenderer::FinishPicture() {
    if (!stretchPending_) return;
    stretchPending_ = false;
    BindPicture();
    DrawPicture(scene_, pictureWidth_, pictureHeight_);
}

void GlRenderer::ShowDeferred() {
    if (!deferredShow_) return;
    // Moved out and cleared before the call, so it runs once even if it leads back here.
    auto show = std::move(deferredShow_);
    deferredShow_ = nullptr;
    show();
}

// Copies a target over the whole of the framebuffer that is bound, which the caller chooses first.
void GlRenderer::DrawPicture(const GlTarget& from, int width, int height) {
    from.Resolve();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    copy_.Use();
    glUniform1i(copy_.Uniform("uSource"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.texture());
    // At equal size, nearest sampling copies texel for texel; otherwise the picture is filtered as
    // it stretches.
    bool same = width == from.width() && height == from.height();
    glBindSampler(0, same ? nearestClamp_ : clampSampler_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Draws the interface over the finished 3D picture, and leaves the picture bound even when there
// is nothing to draw.
void GlRenderer::DrawOverlay(const UiBatch& batch, int width, int height) {
    if (batch.order().empty()) {
        FinishPicture();
        BindPicture();
        return;
    }
    // One vertex list for the whole interface, drawn in runs that share a texture.
    std::vector<UiVertex> verts;
    struct Run {
        const Texture* texture;
        GLint first;
        GLsizei count;
    };
    std::vector<Run> runs;
    auto push = [&](const glm::vec2* corners, const glm::vec2* uvs, const int* order, int n, const Color& col,
                    const TexturePtr& tex) {
        // Entries without a texture use the white one, so plain and textured shapes go through the
        // same program.
        const Texture* t = tex ? tex.get() : white_.get();
        // A new run starts only when the texture changes, which keeps the order of painting:
        // textures A, A, B, A make three runs, and the last A still covers B.
        if (runs.empty() || runs.back().texture != t)
            runs.push_back({t, static_cast<GLint>(verts.size()), 0});
        for (int i = 0; i < n; ++i) {
            UiVertex v;
            v.position = corners[order[i]];
            v.uv = uvs[order[i]];
            StoreColor(v.color, col);
            verts.push_back(v);
        }
        runs.back().count += n;
    };
    // Splits a quad along the diagonal from corner 0 to corner 2.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    static const int kTri[3] = {0, 1, 2};
    for (const UiBatch::Entry& e : batch.order()) {
        if (e.triangle) {
            const auto& t = batch.triangles()[e.index];
            push(t.corners, t.uvs, kTri, 3, t.color, t.texture);
        } else {
            const auto& q = batch.quads()[e.index];
            push(q.corners, q.uvs, kQuad, 6, q.color, q.texture);
        }
    }
    // The stretch covers the whole picture, so it has to come before the interface. It also
    // changes the program, blending and vertex array, which is why OverlayState follows it.
    FinishPicture();
    BindPicture();
    OverlayState();
    glUniform2f(ui_.Uniform("uScreenSize"), static_cast<float>(std::max(1, width)),
                static_cast<float>(std::max(1, height)));
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(UiVertex)), verts.data(),
                 GL_STREAM_DRAW);
    for (const Run& r : runs) {
        // Textures not met before are uploaded here, in the middle of the draw; PrepareTexture can
        // do that earlier.
        glBindTexture(GL_TEXTURE_2D, TextureFor(*r.texture));
        glBindSampler(0, r.texture->smooth ? clampSampler_ : nearestClamp_);
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Draws a frame into a target of its own and returns it as RGBA bytes with straight alpha; false
// when GL reports an error.
bool GlRenderer::DrawToPixels(const FrameData& frame, int width, int height, std::vector<uint8_t>& rgba) {
    offscreen_.Ensure(width, height, samples_);
    Draw(frame, offscreen_);
    offscreen_.Resolve();
    offscreen_.Read(rgba);
    // Edges blended with the clear colour come out premultiplied; the interface wants straight alpha.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        // A clear texel has no colour to recover and would divide by zero; an opaque one is
        // already right.
        if (a == 0 || a == 255) continue;
        // A red of 64 at alpha 128 becomes 64 * 255 / 128 = 127. The cap at 255 covers a colour
        // brighter than its alpha.
        for (int k = 0; k < 3; ++k)
            rgba[i + static_cast<size_t>(k)] =
                static_cast<uint8_t>(std::min(255u, rgba[i + static_cast<size_t>(k)] * 255u / a));
    }
    // The off-screen target was bound for drawing; later draws expect the picture again.
    BindPicture();
    return glGetError() == GL_NO_ERROR;
}

// Completes the picture in the window's back buffer. At full scale it is copied there from its own
// target; below full scale it is there already, once FinishPicture has run.
void GlRenderer::Present(int windowWidth, int windowHeight) {
    FinishPicture();
    if (!inWindow_) {
        // The previous frame has to be shown before its back buffer is drawn over.
        ShowDeferred();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        DrawPicture(main_, windowWidth, windowHeight);
    }
    glFlush();
}

// Reads the picture back as RGBA bytes together with its size, which is that of the picture and
// not of the smaller 3D target.
void GlRenderer::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    FinishPicture();
    if (inWindow_) {
        // Below full scale the finished picture exists only in the window's framebuffer, so it is
        // read from there.
        GlTarget::ReadFramebuffer(0, pictureWidth_, pictureHeight_, rgba);
        width = pictureWidth_;
        height = pictureHeight_;
        return;
    }
    main_.Resolve();
    main_.Read(rgba);
    width = main_.width();
    height = main_.height();
}

} // namespace br
