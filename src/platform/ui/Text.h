#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace br {

template <class T> class TypeBuilder;

// Where a label's lines sit in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
std::span<const char* const> EnumNames(TextAnchor*);
enum class FontStyle { Normal, Bold };
std::span<const char* const> EnumNames(FontStyle*);

// A text label in a DejaVu font, baked at the window's pixel size so it stays sharp at every
// canvas scale. Lines break at "\n" and, with wrap, between words that would leave the rectangle;
// lines that do not fit below stay visible (they overflow).
class Text : public Graphic {
public:
    static void Register(TypeBuilder<Text>& t);

    std::string text;
    std::string font = "DejaVuSans";
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;
    // An outline drawn around every glyph, outlineWidth canvas units thick (0 = none).
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;

    // One laid-out glyph in local space (y up) with its atlas coordinates.
    struct PlacedGlyph {
        UiRect rect;
        glm::vec2 uvMin, uvMax;
    };
    // Lays the text out in `rect` for a canvas scale; empty when the font cannot be read.
    std::vector<PlacedGlyph> LayOut(const UiRect& rect, float canvasScale, TexturePtr* atlas = nullptr) const;
    // The glyph atlas this label uses at a canvas scale, with the glyphs of its text baked now
    // (null without the font); a loading screen takes this ahead of the first draw.
    TexturePtr PrepareAtlas(float canvasScale) const;

    void Draw(UiPainter& painter, Color c) override;
};

} // namespace br
