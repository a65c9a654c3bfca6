/*
 * Turns a label's string into textured quads. LayOut decodes the string, fetches a glyph atlas
 * baked near the on-screen pixel size, breaks the text into lines measured in atlas pixels and
 * places the glyphs in local units; Draw hands those quads to the painter, outline copies first.
 * PrepareAtlas asks for the same font, pixel size and characters as LayOut, so the choice of atlas
 * has to change in both together.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiPainter.h"

namespace br {

// The unnamed pointer only selects the overload. Names stand in the order of the enumerators
// (index 4 is MiddleCenter in both), so a new value goes in at the same place in each.
std::span<const char* const> EnumNames(TextAnchor*) {
    static const char* const names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names;
}
std::span<const char* const> EnumNames(FontStyle*) {
    static const char* const names[] = {"Normal", "Bold"};
    return names;
}

void Text::Register(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontStyle", &Text::fontStyle)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth);
}

namespace {
// Bake at the size the glyphs have on screen.
int AtlasPixels(int fontSize, float canvasScale) {
    // Size 40 at scale 0.5 bakes at 20 pixels. Size 400 at scale 1 is held to 320, and LayOut
    // stretches the glyphs by 400 / 320 = 1.25.
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * canvasScale)), 4, 320);
}
} // namespace

TexturePtr Text::PrepareAtlas(float canvasScale) const {
    Font* f = Font::Get(fontStyle == FontStyle::Bold ? font + "-Bold" : font);
    if (!f || fontSize <= 0) return nullptr;
    return f->AtlasFor(AtlasPixels(fontSize, canvasScale), DecodeUtf8(text)).texture;
}

std::vector<Text::PlacedGlyph> Text::LayOut(const UiRect& rect, float canvasScale,
                                            TexturePtr* atlasOut) const {
    std::vector<PlacedGlyph> out;
    Font* f = Font::Get(fontStyle == FontStyle::Bold ? font + "-Bold" : font);
    if (!f || text.empty() || fontSize <= 0) return out;
    // Lay out in atlas pixels, then scale to local units.
    int px = AtlasPixels(fontSize, canvasScale);
    std::vector<uint32_t> cps = DecodeUtf8(text);
    const Font::Atlas& atlas = f->AtlasFor(px, cps);
    if (atlasOut) *atlasOut = atlas.texture;
    // Local units per atlas pixel: size 40 baked at 20 gives 2, so a rectangle 300 units wide has
    // room for 150 atlas pixels. Dividing by the rounded and clamped px keeps the local text size
    // independent of the baked size.
    float k = static_cast<float>(fontSize) / static_cast<float>(px);
    float maxWidth = rect.size.x / k;

    auto advanceOf = [&](uint32_t a, uint32_t next) {
        const Font::Glyph* g = atlas.Find(a);
        return (g ? g->advance : 0) + (next ? f->Kerning(a, next, px) : 0);
    };
    // Lines as ranges of code points; greedy word wrap.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    size_t start = 0;
    // With <=, text ending in a line break still gets its empty last line, and there is at least
    // one line, which lines.size() - 1 below depends on.
    while (start <= cps.size()) {
        size_t stop = start;
        while (stop < cps.size() && cps[stop] != '\n')
            ++stop;
        size_t lineBegin = start;
        float width = 0;
        size_t lastSpace = SIZE_MAX;
        float widthAtSpace = 0;
        for (size_t i = start; i < stop; ++i) {
            float adv = advanceOf(cps[i], i + 1 < stop ? cps[i + 1] : 0);
            if (cps[i] == ' ') lastSpace = i, widthAtSpace = width;
            // Breaks at the last space and drops it. With 10-pixel characters and room for 35, "aa
            // bb" overflows at the first b: {0, 2} is stored with width 20 and the next line
            // begins at 3. A word with no such space before it runs past the edge.
            if (wrap && width + adv > maxWidth && lastSpace != SIZE_MAX && lastSpace > lineBegin) {
                lines.push_back({lineBegin, lastSpace, widthAtSpace});
                lineBegin = lastSpace + 1;
                lastSpace = SIZE_MAX;
                width = 0;
                // The new line already holds the characters up to i, so they are measured again.
                for (size_t j = lineBegin; j <= i; ++j)
                    width += advanceOf(cps[j], j + 1 < stop ? cps[j + 1] : 0);
                continue;
            }
            width += adv;
        }
        lines.push_back({lineBegin, stop, width});
        start = stop + 1;
    }

    float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * lineSpacing;
    float blockHeight = (atlas.ascent - atlas.descent) + lineHeight * static_cast<float>(lines.size() - 1);
    // Relies on TextAnchor running row by row: LowerCenter is 7, giving column 1 and row 2.
    int a = static_cast<int>(alignment);
    int column = a % 3, row = a / 3;
    float top = row == 0   ? rect.max().y
                : row == 1 ? rect.center().y + blockHeight * k * 0.5f
                           : rect.min.y + blockHeight * k;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = column == 0   ? rect.min.x
                  : column == 1 ? rect.center().x - line.width * k * 0.5f
                                : rect.max().x - line.width * k;
        float baseline = top - (atlas.ascent + lineHeight * static_cast<float>(li)) * k;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph* g = atlas.Find(cps[i]);
            if (!g) continue;
            if (g->max.x > g->min.x && g->max.y > g->min.y) {
                PlacedGlyph pg;
                // Glyph boxes have y down from the baseline, so max.y becomes the local bottom:
                // with baseline 100, k 2 and y from -10 to 2, the quad spans 96 to 120.
                pg.rect.min = {x + g->min.x * k, baseline - g->max.y * k};
                pg.rect.size = (g->max - g->min) * k;
                pg.uvMin = g->uvMin;
                pg.uvMax = g->uvMax;
                out.push_back(pg);
            }
            x += advanceOf(cps[i], i + 1 < line.end ? cps[i + 1] : 0) * k;
        }
    }
    return out;
}

void Text::Draw(UiPainter& painter, Color c) {
    TexturePtr atlas;
    std::vector<PlacedGlyph> glyphs = LayOut(painter.layout().rect, painter.layout().canvasScale, &atlas);
    if (glyphs.empty()) return;
    if (outlineWidth > 0 && outlineColor.a > 0) {
        Color oc = outlineColor;
        // The outline fades together with the label.
        oc.a *= c.a;
        static const glm::vec2 kDirs[8] = {{1, 0},
                                           {-1, 0},
                                           {0, 1},
                                           {0, -1},
                                           {0.7071f, 0.7071f},
                                           {-0.7071f, 0.7071f},
                                           {0.7071f, -0.7071f},
                                           {-0.7071f, -0.7071f}};
        for (glm::vec2 d : kDirs)
            for (const PlacedGlyph& g : glyphs)
                painter.Rect({g.rect.min + d * outlineWidth, g.rect.size}, g.uvMin, g.uvMax, oc, atlas);
    }
    for (const PlacedGlyph& g : glyphs)
        painter.Rect(g.rect, g.uvMin, g.uvMax, c, atlas);
}

} // namespace br
