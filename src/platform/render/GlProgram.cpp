/*
 * Builds a GLSL program from a pair of shader files and remembers its uniform locations. Load
 * reads both files, puts the version header and the defines in front, compiles each and links
 * them, stopping at the first failure with a message. Uniform needs a program that has loaded,
 * since it asks the driver by program id and caches the answer.
 */
#include "platform/render/GlProgram.h"

#include <fstream>
#include <sstream>

namespace br {

namespace {

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

GLuint Compile(GLenum kind, const std::string& source, const std::string& file, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = file + ": " + log;
        glDeleteShader(s);
        // GL gives no shader the name 0, so it can mean failure.
        return 0;
    }
    return s;
}

} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Load(const std::string& assetsDir, const std::string& name, bool gles, std::string& error,
                     const std::string& defines) {
    // The shader files hold the shared subset; only the version line and precision differ.
    std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                "precision highp sampler2DShadow;\n"
                              : "#version 330 core\n";
    // The #version line must come first in GLSL, so the defines follow the header.
    header += defines;
    std::string vs, fs;
    std::string base = assetsDir + "/shaders/" + name;
    if (!ReadFile(base + ".vert", vs) || !ReadFile(base + ".frag", fs)) {
        error = "cannot read " + base + ".vert/.frag";
        return false;
    }
    GLuint v = Compile(GL_VERTEX_SHADER, header + vs, name + ".vert", error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, header + fs, name + ".frag", error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // A shader attached to a program is only marked here and goes away together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = name + ": " + log;
        // `id_` keeps the unlinked program, which the destructor deletes.
        return false;
    }
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    // A location of -1 is cached too; glUniform calls ignore it, so callers need not check.
    uniforms_.emplace(name, loc);
    return loc;
}

} // namespace br
