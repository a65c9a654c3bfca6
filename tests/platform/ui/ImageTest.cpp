/*
 * Checks what images, sprites and labels produce without showing anything: the quads and triangles
 * of a draw list, the bytes of a sprite's texture and the rectangles of placed glyphs. Widget
 * tests load a canvas, change a field and build the batch again, because the batch holds what was
 * drawn at the last build. Areas are then summed and compared with window pixels, which are half a
 * canvas unit in the test window. Sprite tests draw a recipe straight into a Sprite and look at
 * single texels.
 */
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShapeRaster.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetQueries.h"

namespace br::test {
namespace {

using nlohmann::json;

// The shoelace formula: cross products of neighbouring corners, with the modulo closing the last
// to the first. A 100 x 100 square sums to 20000, and half of that is 10000. The absolute value
// makes the winding order irrelevant.
float Area(const glm::vec2* p, int n) {
    float a = 0;
    for (int i = 0; i < n; ++i)
        a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return std::abs(a) * 0.5f;
}

// Covered window area of everything in the draw list.
float DrawnArea(const UiBatch& b) {
    // This is a plain sum, so overlapping shapes count twice. A result equal to the expected area
    // therefore also speaks against pieces laid over one another.
    float total = 0;
    for (auto& q : b.quads())
        total += Area(q.corners, 4);
    for (auto& t : b.triangles())
        total += Area(t.corners, 3);
    return total;
}

TEST(ImageFill, AmountsClampToZeroToOne) {
    Image image;
    // NaN is listed because it compares false with everything and can slip through an ordinary
    // clamp; it has to end up as 0, an empty bar.
    for (auto [in, out] :
         std::vector<std::pair<float, float>>{{-1, 0}, {0.25f, 0.25f}, {1, 1}, {2.5f, 1}, {NAN, 0}}) {
        image.SetFillAmount(in);
        EXPECT_EQ(image.fillAmount(), out) << in;
    }
}

TEST_F(UiTest, FilledImagesDrawTheirShareOfTheRectangle) {
    // 200 x 200 canvas units = 100 x 100 window pixels.
    Load(CanvasWith(
        {{{"name", "Bar"},
          {"components", {{{"type", "RectTransform"}, {"sizeDelta", {200, 200}}}, {{"type", "Image"}}}}}}));
    Image& image = Get<Image>("Canvas/Bar");
    image.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    };
    // Radial fills sweep an angle: from the centre of a square, eighths of a turn are eighths of its area.
    for (Case c : {Case{FillMethod::Horizontal, 0, 0.3f}, Case{FillMethod::Horizontal, 1, 0.3f},
                   Case{FillMethod::Vertical, 1, 0.6f}, Case{FillMethod::Radial360, 0, 0.125f},
                   Case{FillMethod::Radial360, 2, 0.625f}, Case{FillMethod::Radial360, 3, 0.875f},
                   Case{FillMethod::Radial360, 0, 0}}) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.SetFillAmount(c.amount);
        // Needed after each change, since the draw list does not follow the image's fields by
        // itself.
        ui().BuildBatch();
        // The full square is 10000 pixels, so 0.3 must draw 3000 and an eighth of a turn 1250. An
        // amount of 0 must draw no area at all. The tolerance of one square pixel absorbs float
        // rounding in the radial corners.
        EXPECT_NEAR(DrawnArea(ui().batch()), 10000 * c.amount, 1)
            << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
    }
    // A horizontal fill from the right keeps its right edge.
    image.fillMethod = FillMethod::Horizontal;
    image.fillOrigin = 1;
    image.SetFillAmount(0.5f);
    ui().BuildBatch();
    // The bar is 100 pixels wide around x = 270, so it spans 220 to 320. The right half is 270 to
    // 320, with corner 0 on its left and corner 1 on its right.
    EXPECT_FLOAT_EQ(ui().batch().quads().at(0).corners[1].x, 320);
    EXPECT_FLOAT_EQ(ui().batch().quads().at(0).corners[0].x, 270);
    EXPECT_EQ(FillAmount(Find("Canvas/Bar")), 0.5f);
}

TEST_F(UiTest, SlicedImagesKeepTheirBordersAtAnySize) {
    Load(CanvasWith({{{"name", "Panel"},
                      {"components",
                       {{{"type", "RectTransform"}, {"sizeDelta", {600, 300}}},
                        {{"type", "Image"}, {"sprite", "panel"}, {"imageType", "Sliced"}}}}}}));
    SpritePtr panel = SpriteLibrary::Get().Find("panel");
    ASSERT_TRUE(panel);
    ui().BuildBatch();
    const auto& quads = ui().batch().quads();
    // Three columns by three rows. The index into the list below relies on the bottom-left cell
    // being drawn first.
    ASSERT_EQ(quads.size(), 9u);
    // The bottom-left cell is the border's size (halved by the 540 x 960 window) and shows the
    // sprite's bottom-left corner.
    EXPECT_NEAR(quads[0].corners[1].x - quads[0].corners[0].x, panel->border.x * 0.5f, 1e-3f);
    EXPECT_NEAR(quads[0].uvs[3].y, 1, 1e-6f);
    // 600 x 300 canvas units are 300 x 150 pixels. The nine cells must add up to just that,
    // without gaps or overlaps.
    EXPECT_NEAR(DrawnArea(ui().batch()), 300 * 150, 1);
}

TEST(Sprites, RecipesDrawAntialiasedShapes) {
    Sprite s;
    ASSERT_EQ(DrawSpriteRecipe("dot", json::parse(R"({"size": [32, 32], "border": 8,
        "layers": [{"shape": "circle", "center": [16, 16], "radius": 12.25, "color": "#ff0000"},
                   {"shape": "circle", "center": [16, 16], "radius": 4, "mode": "erase"}]})"),
                               s),
              "");
    // The red colour keeps four bytes a texel with alpha last, hence the factor 4 and the offset 3
    // in rows of 32.
    auto alpha = [&](int x, int y) { return s.texture->rgba[(y * 32 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(16, 16), 0);  // erased hole
    EXPECT_EQ(alpha(16, 8), 255); // the ring
    EXPECT_EQ(alpha(1, 1), 0);    // outside
    // The circle's top is at 16 - 12.25 = 3.75, so row 3, from 3 to 4, is covered for about a
    // quarter of its height. A radius ending on a whole pixel would leave no such row to test.
    uint8_t edge = alpha(16, 3);  // the rim pixel is partly covered
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    EXPECT_EQ(s.size, glm::vec2(32, 32));
    // The recipe's single number 8 stands for the border on all four sides.
    EXPECT_EQ(s.border, glm::vec4(8));
}

TEST(Sprites, WhiteShapesKeepOnlyTheirCoverage) {
    // The same ring in white and in a white a shade off: the white one keeps one byte a texel,
    // the same coverage as the other's alpha; any colour keeps all four channels.
    auto ring = [](const char* color) {
        // Both rings share this recipe except for the colour, so a difference between their
        // textures can come only from it.
        Sprite s;
        std::string recipe = std::string(R"({"size": [24, 16], "layers": [
            {"shape": "circle", "center": [12, 8], "radius": 7.5, "color": ")") +
                             color +
                             R"("}, {"shape": "circle", "center": [12, 8], "radius": 3, "mode": "erase"}]})";
        EXPECT_EQ(DrawSpriteRecipe("ring", json::parse(recipe), s), "");
        return s.texture;
    };
    TexturePtr white = ring("#ffffff"), offWhite = ring("#fffffe");
    ASSERT_TRUE(white && offWhite);
    EXPECT_TRUE(white->alphaOnly);
    EXPECT_FALSE(offWhite->alphaOnly);
    ASSERT_EQ(white->rgba.size(), 24u * 16u);
    ASSERT_EQ(offWhite->rgba.size(), 24u * 16u * 4u);
    int partial = 0;
    for (size_t i = 0; i < white->rgba.size(); ++i) {
        // The white texture has one byte for each texel and the other has four, so texel i is
        // compared with byte i * 4 + 3, its alpha.
        EXPECT_EQ(white->rgba[i], offWhite->rgba[i * 4 + 3]) << i;
        // Counts texels that are neither empty nor full. Without it two hard-edged rings would
        // also pass the comparison.
        partial += white->rgba[i] > 0 && white->rgba[i] < 255;
    }
    EXPECT_GT(partial, 0) << "the edges are antialiased";
}

TEST(Sprites, BadRecipesAndNamesSayWhatIsWrong) {
    struct Case {
        const char* recipe;
        const char* fault;
    };
    for (Case c :
         {Case{R"({"layers": []})", "size"},
          Case{R"({"size": [8, 8], "layers": [{"shape": "blob"}]})", "unknown shape \"blob\""},
          Case{R"({"size": [8, 8], "layers": [{"shape": "circle", "radius": 2}]})",
               "layer 0: needs \"center\""},
          Case{R"({"size": [8, 8], "layers": [{"shape": "rect", "rect": [0, 0, 8, 8], "color": "red"}]})",
               "colour"}}) {
        Sprite s;
        // DrawSpriteRecipe returns an empty string on success, in which no fault can be found, so
        // a bad recipe that is accepted fails here too.
        EXPECT_NE(DrawSpriteRecipe("x", json::parse(c.recipe), s).find(c.fault), std::string::npos)
            << c.recipe;
    }
    std::string error;
    EXPECT_FALSE(SpriteLibrary::Get().Find("no-such-sprite", &error));
    EXPECT_NE(error.find("unknown sprite"), std::string::npos);
    EXPECT_TRUE(SpriteLibrary::Get().Validate().empty());
}

TEST_F(UiTest, LabelsAlignWrapAndOutline) {
    Load(CanvasWith({{{"name", "Label"},
                      {"components",
                       {{{"type", "RectTransform"}, {"sizeDelta", {600, 400}}},
                        {{"type", "Text"}, {"text", "Level 12"}, {"fontSize", 60}}}}}}));
    Text& text = Get<Text>("Canvas/Label");
    // The box is centred on the origin with y pointing up: its left edge is -300 and its top edge
    // 200, which the checks below refer to.
    UiRect box{{-300, -200}, {600, 400}};
    auto bounds = [&](const std::vector<Text::PlacedGlyph>& gs) {
        // Starts from the first glyph and grows to take in the others. at(0) throws on an empty
        // layout, so a label that places nothing fails the test instead of giving an empty box.
        UiRect b = gs.at(0).rect;
        glm::vec2 lo = b.min, hi = b.max();
        for (auto& g : gs)
            lo = glm::min(lo, g.rect.min), hi = glm::max(hi, g.rect.max());
        return UiRect{lo, hi - lo};
    };
    UiRect left = bounds(text.LayOut(box, 0.5f));
    EXPECT_NEAR(left.min.x, -300, 8);
    EXPECT_GT(left.max().y, 140); // first line at the top
    text.alignment = TextAnchor::MiddleCenter;
    UiRect mid = bounds(text.LayOut(box, 0.5f));
    EXPECT_NEAR(mid.center().x, 0, 6);
    EXPECT_NEAR(mid.center().y, 0, 15);
    // The same text at another window size keeps its place in canvas units.
    UiRect big = bounds(text.LayOut(box, 1.5f));
    EXPECT_NEAR(big.size.x, mid.size.x, 6);

    text.text = "many words that cannot fit on one line of this label";
    std::vector<float> baselines;
    for (auto& g : text.LayOut(box, 0.5f))
        baselines.push_back(std::round(g.rect.min.y / 20));
    std::sort(baselines.begin(), baselines.end());
    // std::unique drops only neighbouring repeats, so the bands have to be sorted first. What is
    // left is the number of distinct heights.
    baselines.erase(std::unique(baselines.begin(), baselines.end()), baselines.end());
    EXPECT_GE(baselines.size(), 3u);

    text.text = "AB";
    text.outlineWidth = 3;
    ui().BuildBatch();
    // Two letters, each drawn nine times, make 18 quads.
    EXPECT_EQ(ui().batch().quads().size(), 2u * 9); // eight outline copies and the glyphs
    EXPECT_EQ(LabelText(Find("Canvas/Label")), "AB");
}

} // namespace
} // namespace br::test
