#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace br {

// Reads a PNG (or any format stb_image knows) into a texture; null with `error` set on failure.
TexturePtr LoadImageFile(const std::string& path, std::string& error);
// Writes RGBA8 pixels (rows from the top) as PNG; false with `error` set on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

} // namespace br
