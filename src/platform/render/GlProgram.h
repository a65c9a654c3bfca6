#pragma once
// Engine only: one linked GLSL program from the shader files of the assets folder.
#include <epoxy/gl.h>
#include <string>
#include <unordered_map>

namespace br {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles shaders/NAME.vert and shaders/NAME.frag with the header for desktop GL 3.3 or
    // GLES 3.0 and the given #define lines (a variant); false with the compiler's log in `error`.
    bool Load(const std::string& assetsDir, const std::string& name, bool gles, std::string& error,
              const std::string& defines = "");
    void Use() const { glUseProgram(id_); }
    // The location of a uniform (-1 when the compiler dropped it); looked up once.
    GLint Uniform(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

} // namespace br
