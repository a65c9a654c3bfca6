#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace br {

// An RGBA8 picture kept on the CPU (or one coverage byte a texel for white shapes, `alphaOnly`:
// glyph atlases); the GL backend uploads it on first use and again whenever `version` changes.
// Headless runs never touch GL but keep the pixels.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 (alphaOnly: width * height), rows from the top
    uint64_t version = 1;      // bump after changing the pixels
    bool smooth = true;        // linear filtering, else nearest
    bool repeat = true;        // wraps beyond 0..1, else clamps at the edge
    bool alphaOnly = false;    // `rgba` holds only alpha; the colour is white
    std::string source;        // how data names it (a PNG path or a pattern); "" when made in code
    uint32_t glIdInternal = 0;
    uint64_t uploadedVersionInternal = 0;
    uint64_t glContextInternal = 0; // which GL context glIdInternal belongs to
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace br
