#pragma once
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"

namespace br {

// A TrueType font (stb_truetype) with glyph atlases baked per pixel size. An atlas holds only the
// glyphs asked of it (with the digits and '?'), so a size used by one short label costs a few
// kilobytes; asking for glyphs it lacks bakes it again with them. Fonts are read from the font
// folder (the system's DejaVu folder unless set) by file name without ".ttf"; loaded fonts and
// atlases are kept for the run. Main thread only.
class Font {
public:
    // One glyph in an atlas: its quad relative to the pen on the baseline (pixels, y down).
    struct Glyph {
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;
        float advance = 0;
    };
    // Glyphs of the common Latin range at one pixel size (the em size), in a one-channel texture
    // (coverage; white glyphs).
    struct Atlas {
        int pixelSize = 0;
        float ascent = 0, descent = 0, lineGap = 0; // pixels; descent is negative
        TexturePtr texture;
        std::unordered_map<uint32_t, Glyph> glyphs;
        // The glyph for a code point, '?' for one the atlas lacks; null only if even that is missing.
        const Glyph* Find(uint32_t codepoint) const;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The font of that file name ("DejaVuSans-Bold"); null when it cannot be read.
    static Font* Get(const std::string& name);
    static void SetDirectory(const std::string& dir);

    // The atlas of a pixel size holding at least these code points (those outside the font's
    // range show as '?'); baked again, with the glyphs it held, when some are missing. The texture
    // object stays the same across bakes (its version changes).
    const Atlas& AtlasFor(int pixelSize, const std::vector<uint32_t>& codepoints = {});
    // Extra advance between two code points at a pixel size (negative pulls them together).
    float Kerning(uint32_t a, uint32_t b, int pixelSize) const;

private:
    Font() = default;
    void Bake(Atlas& atlas, const std::vector<int>& codepoints);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<int, std::unique_ptr<Atlas>> atlases_;
};

// UTF-8 to code points; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

} // namespace br
