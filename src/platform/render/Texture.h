#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace br {

// An RGBA8 picture kept on the CPU; the GL backend uploads it on first use and again whenever
// `version` changes. Headless runs never touch GL but keep the pixels.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, rows from the top
    uint64_t version = 1;      // bump after changing the pixels
    bool smooth = true;        // linear filtering, else nearest
    uint32_t glIdInternal = 0;
    uint64_t uploadedVersionInternal = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace br
