/*
 * Loads TrueType files by name and bakes their glyphs into one-channel textures, one atlas per
 * pixel size. Get maps a file once and remembers the result, failures included. AtlasFor works out
 * which glyphs an atlas still lacks and hands Bake the full set, old and new, because Bake
 * rebuilds texture and glyph table from nothing. An Atlas reference therefore stays good across
 * bakes, but a Glyph pointer from Find does not. DecodeUtf8 turns text into the code points these
 * calls take.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/Log.h"

namespace br {
namespace {

std::string& Directory() {
    static std::string dir = "/usr/share/fonts/truetype/dejavu";
    return dir;
}

std::map<std::string, std::unique_ptr<Font>>& Loaded() {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    return fonts;
}

// Printable ASCII, Latin-1 and the few typographic marks game texts use.
std::vector<int> Codepoints() {
    std::vector<int> cps;
    for (int c = 32; c < 127; ++c)
        cps.push_back(c);
    for (int c = 160; c < 256; ++c)
        cps.push_back(c);
    // Listed in ascending order after the two ranges above, since AtlasFor runs a binary search
    // over the result.
    for (int c : {0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2605, 0x2713, 0xFFFD})
        cps.push_back(c);
    return cps;
}

} // namespace

// The font file mapped read-only: only the pages of the tables and glyphs read are resident (a
// font file is 0.4-0.8 MB, of which a game's labels read a small part), and they are the file's
// own pages, not a copy on the heap.
struct Font::Impl {
    const unsigned char* data = nullptr;
    size_t size = 0;
    stbtt_fontinfo info{};

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    // Copying is deleted above because a second owner would unmap the same pages twice.
    ~Impl() {
        if (data) munmap(const_cast<unsigned char*>(data), size);
    }
    bool Map(const std::string& path) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        // An empty file is refused here, as mmap fails for a length of zero.
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                data = static_cast<const unsigned char*>(p);
                size = static_cast<size_t>(st.st_size);
            }
        }
        // The mapping outlives the descriptor, so it can be closed at once whether or not mapping
        // worked.
        close(fd);
        return data != nullptr;
    }
};

// Defined here because the unique_ptr member needs the complete Impl to destroy it, and the header
// only declares it.
Font::~Font() = default;

void Font::SetDirectory(const std::string& dir) {
    Directory() = dir;
    // Destroys the loaded fonts, so pointers from Get and atlas references taken earlier must not
    // be used after this call.
    Loaded().clear();
}

Font* Font::Get(const std::string& name) {
    auto& fonts = Loaded();
    if (auto it = fonts.find(name); it != fonts.end()) return it->second.get();
    std::string path = Directory() + "/" + name + ".ttf";
    std::unique_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    if (!font->impl_->Map(path) || !stbtt_InitFont(&font->impl_->info, font->impl_->data, 0)) {
        Log::Warning("font \"" + path + "\" cannot be read");
        // The null entry makes later calls return at the lookup above, so a missing font is tried
        // and reported once until SetDirectory clears the map.
        fonts[name] = nullptr;
        return nullptr;
    }
    return (fonts[name] = std::move(font)).get();
}

// Falls back to '?', which AtlasFor puts into each new atlas.
const Font::Glyph* Font::Atlas::Find(uint32_t codepoint) const {
    if (auto it = glyphs.find(codepoint); it != glyphs.end()) return &it->second;
    if (auto it = glyphs.find('?'); it != glyphs.end()) return &it->second;
    return nullptr;
}

const Font::Atlas& Font::AtlasFor(int pixelSize, const std::vector<uint32_t>& codepoints) {
    static const std::vector<int> kRange = Codepoints(); // sorted
    auto inRange = [&](uint32_t cp) {
        return std::binary_search(kRange.begin(), kRange.end(), static_cast<int>(cp));
    };
    // Creates an empty slot for a size not seen before; a null slot is what marks the atlas as
    // fresh.
    std::unique_ptr<Atlas>& slot = atlases_[pixelSize];
    bool fresh = !slot;
    if (fresh) {
        slot = std::make_unique<Atlas>();
        slot->pixelSize = pixelSize;
        slot->texture = std::make_shared<Texture>();
        slot->texture->repeat = false;
        slot->texture->alphaOnly = true;
    }
    Atlas& atlas = *slot;
    std::vector<int> wanted;
    // Code points outside kRange are left out; otherwise a label with one would count as lacking a
    // glyph on every call and bake each time.
    for (uint32_t cp : codepoints)
        if (inRange(cp) && !atlas.glyphs.count(cp)) wanted.push_back(static_cast<int>(cp));
    if (!fresh && wanted.empty()) return atlas;
    // Digits change most often (scores, coins, timers): every atlas has them from the start.
    if (fresh)
        for (int c : {'?', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})
            wanted.push_back(c);
    // Bake clears the glyph table, so glyphs already held must be asked for again or other labels
    // would lose them.
    for (const auto& [cp, g] : atlas.glyphs)
        wanted.push_back(static_cast<int>(cp));
    std::sort(wanted.begin(), wanted.end());
    // A character can be both requested and in the starter set, as '7' is for the text "7"; unique
    // removes only neighbours, hence the sort first.
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    Bake(atlas, wanted);
    return atlas;
}

void Font::Bake(Atlas& atlas, const std::vector<int>& codepoints) {
    const stbtt_fontinfo& info = impl_->info;
    // Font units to pixels by em size, the same measure the packer uses below, so line metrics and
    // glyphs agree.
    float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(atlas.pixelSize));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    atlas.ascent = asc * scale;
    atlas.descent = desc * scale;
    atlas.lineGap = gap * scale;

    std::vector<int> cps = codepoints;
    // Runs parallel to cps: packed[i] describes cps[i], which the loop at the end relies on.
    std::vector<stbtt_packedchar> packed(cps.size());
    stbtt_pack_range range{};
    // STBTT_POINT_SIZE selects em size; a plain number would be read as the height from ascent to
    // descent and give smaller glyphs.
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(atlas.pixelSize));
    range.array_of_unicode_codepoints = cps.data();
    range.num_chars = static_cast<int>(cps.size());
    range.chardata_for_range = packed.data();
    // The smallest atlas the glyphs fit in: sides of powers of two, as wide as high or twice as
    // wide (32 x 32, 64 x 32, 64 x 64, 128 x 64, ...).
    int width = 32, height = 32;
    std::vector<unsigned char> alpha;
    for (;;) {
        // Each attempt starts from a blank buffer of the new size, so nothing of a failed packing
        // remains.
        alpha.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        stbtt_pack_context ctx;
        // Stride 0 means rows without gaps; the padding of 1 keeps a pixel between glyphs so
        // filtering does not mix neighbours.
        if (!stbtt_PackBegin(&ctx, alpha.data(), width, height, 0, 1, nullptr)) break;
        int ok = stbtt_PackFontRanges(&ctx, impl_->data, 0, &range, 1);
        stbtt_PackEnd(&ctx);
        // Height grows last, so the largest size tried is 4096 x 4096.
        if (ok || height >= 4096) break;
        if (width == height)
            width *= 2;
        else
            height *= 2;
    }
    Texture& tex = *atlas.texture;
    tex.width = width;
    tex.height = height;
    tex.rgba = std::move(alpha);
    // The texture object is reused, so the raised version is the sign that its pixels changed.
    ++tex.version;
    atlas.glyphs.clear();
    for (size_t i = 0; i < cps.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph g;
        g.min = {p.xoff, p.yoff};
        g.max = {p.xoff2, p.yoff2};
        // Texture coordinates are fractions of the final size, so a bake that changes the size
        // changes them for old glyphs too.
        g.uvMin = {p.x0 / static_cast<float>(width), p.y0 / static_cast<float>(height)};
        g.uvMax = {p.x1 / static_cast<float>(width), p.y1 / static_cast<float>(height)};
        g.advance = p.xadvance;
        atlas.glyphs[static_cast<uint32_t>(cps[i])] = g;
    }
}

float Font::Kerning(uint32_t a, uint32_t b, int pixelSize) const {
    const stbtt_fontinfo& info = impl_->info;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    return stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b)) * scale;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the number of bytes to follow: 0xC3 >> 5 is 6, so
        // one. A stray continuation byte such as 0xA9 matches no case and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, before the loop below could read
        // past it.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
        // bytes. For C3 A9, 0x03 shifted by 6 and joined with 0x29 gives 0xE9.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + k]);
            if ((n >> 6) != 2) ok = false;
            cp = (cp << 6) | (n & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so E2 41 42 yields U+FFFD, 'A', 'B'
        // and no readable character is lost.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

} // namespace br
