/*
 * Loads a canvas holding the widgets under test through the UiTest fixture, then compares the
 * window-pixel rectangles that ScreenRect reports with worked-out values. The table of cases
 * varies anchors, pivot, offset and window shape, and one parameterised test runs them. A separate
 * test covers scaled and rotated parents, and the last one checks the canvas scale alone, without
 * a scene.
 */
#include <glm/gtc/quaternion.hpp>

#include "CaseName.h"
#include "UiFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace br::test {
namespace {

using nlohmann::json;

// Cases are filled by position, so the field order must match the table. The text in what also
// becomes the test name through CaseName, and GoogleTest needs those names to be distinct within
// the suite.
struct RectCase {
    const char* what;
    int width, height; // window
    // Fields left out keep the component's defaults: the first case gives just a size and expects
    // a centred widget.
    json rect;         // RectTransform fields
    // anchoredPosition runs y up but these bounds run y down: moving up 200 units at half scale
    // takes y from 455 to 355.
    float x, y, w, h;  // expected window-pixel bounds, y down
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RectCase.
void PrintTo(const RectCase& c, std::ostream* out) {
    *out << c.what;
}

// UiTest already supplies the testing::Test base, so this adds just the parameter interface;
// TestWithParam would bring in a second one.
class Layout : public UiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(Layout, WidgetLandsOnItsScreenRectangle) {
    const RectCase& c = GetParam();
    Resize(c.width, c.height);
    // The parameter is const, so the type is added to a copy.
    json rt = c.rect;
    rt["type"] = "RectTransform";
    Load(CanvasWith({{{"name", "W"}, {"components", {rt}}}}));
    UiRect r = Get<RectTransform>("Canvas/W").ScreenRect();
    // The tolerance absorbs expected values rounded to three decimals, such as 13.333 for 20 units
    // at 2/3.
    EXPECT_NEAR(r.min.x, c.x, 0.01f) << c.what;
    EXPECT_NEAR(r.min.y, c.y, 0.01f) << c.what;
    EXPECT_NEAR(r.size.x, c.w, 0.01f) << c.what;
    EXPECT_NEAR(r.size.y, c.h, 0.01f) << c.what;
}

// The reference canvas is 1080 x 1920; 540 x 960 halves it, 720 x 1280 scales by 2/3, and a
// taller phone (1080 x 2400) keeps the width and gains canvas height (Expand).
INSTANTIATE_TEST_SUITE_P(
    Anchors, Layout,
    ::testing::Values(
        RectCase{"centred", 540, 960, {{"sizeDelta", {200, 100}}}, 220, 455, 100, 50},
        RectCase{"centred, moved up and right",
                 540,
                 960,
                 {{"sizeDelta", {200, 100}}, {"anchoredPosition", {100, 200}}},
                 270,
                 355,
                 100,
                 50},
        RectCase{"top left corner",
                 540,
                 960,
                 {{"anchorMin", {0, 1}},
                  {"anchorMax", {0, 1}},
                  {"pivot", {0, 1}},
                  {"anchoredPosition", {20, -30}},
                  {"sizeDelta", {100, 50}}},
                 10,
                 15,
                 50,
                 25},
        RectCase{"stretched with a 20-unit margin",
                 720,
                 1280,
                 {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-40, -40}}},
                 13.333f,
                 13.333f,
                 693.333f,
                 1253.333f},
        RectCase{"bottom right on a tall phone",
                 1080,
                 2400,
                 {{"anchorMin", {1, 0}},
                  {"anchorMax", {1, 0}},
                  {"pivot", {1, 0}},
                  {"anchoredPosition", {-10, 10}},
                  {"sizeDelta", {100, 100}}},
                 970,
                 2290,
                 100,
                 100},
        RectCase{"top band on a landscape window",
                 1920,
                 1080,
                 {{"anchorMin", {0.5, 1}},
                  {"anchorMax", {0.5, 1}},
                  {"pivot", {0.5, 1}},
                  {"sizeDelta", {400, 100}}},
                 847.5f,
                 0,
                 225,
                 56.25f},
        RectCase{"horizontal stretch, fixed height at the bottom",
                 720,
                 1280,
                 {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}}, {"sizeDelta", {0, 300}}},
                 0,
                 1080,
                 720,
                 200}),
    [](const ::testing::TestParamInfo<RectCase>& i) { return CaseName(i.param.what); });

TEST_F(UiTest, ChildRectanglesFollowTheParentsScaleAndRotation) {
    // At the reference size the scale is 1, so pixels equal canvas units below.
    Resize(1080, 1920);
    Load(CanvasWith({{{"name", "Panel"},
                      {"scale", {2, 2, 1}},
                      {"components", {{{"type", "RectTransform"}, {"sizeDelta", {400, 400}}}}},
                      {"children",
                       {{{"name", "Corner"},
                         {"components",
                          {{{"type", "RectTransform"},
                            {"anchorMin", {1, 1}},
                            {"anchorMax", {1, 1}},
                            {"pivot", {1, 1}},
                            {"sizeDelta", {100, 100}}}}}}}}},
                     {{"name", "Turned"},
                      {"rotation", {0, 0, 90}},
                      {"components", {{{"type", "RectTransform"}, {"sizeDelta", {200, 100}}}}}}}));
    // Panel is 400 units doubled to 800 around (540, 960), so its right edge is 940 and its top
    // 560. Corner doubles to 200 and hangs inside that corner: 940 - 200 = 740.
    UiRect corner = Get<RectTransform>("Canvas/Panel/Corner").ScreenRect();
    EXPECT_NEAR(corner.min.x, 740, 0.01f);
    EXPECT_NEAR(corner.min.y, 560, 0.01f);
    EXPECT_NEAR(corner.size.x, 200, 0.01f);
    // A quarter turn swaps the 200 by 100 sides of the bounds.
    UiRect turned = Get<RectTransform>("Canvas/Turned").ScreenRect();
    EXPECT_NEAR(turned.size.x, 100, 0.01f);
    EXPECT_NEAR(turned.size.y, 200, 0.01f);
}

TEST(CanvasScale, MatchModesPickTheScaleForTheWindow) {
    Canvas c;
    EXPECT_FLOAT_EQ(c.ScaleFor(540, 960), 0.5f);
    EXPECT_FLOAT_EQ(c.ScaleFor(720, 1600), 720.0f / 1080); // Expand: the narrower fit
    c.screenMatchMode = ScreenMatchMode::Shrink;
    // The window's ratios are 0.667 across and 0.833 down; Shrink takes the larger.
    EXPECT_FLOAT_EQ(c.ScaleFor(720, 1600), 1600.0f / 1920);
    c.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // Weight 1 follows the height ratio alone.
    c.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(c.ScaleFor(720, 1600), 1600.0f / 1920);
    c.matchWidthOrHeight = 0.5f;
    // Halfway is the geometric mean, about 0.7454; the tight tolerance tells it from the
    // arithmetic mean, 0.75.
    EXPECT_NEAR(c.ScaleFor(720, 1600), std::sqrt(720.0f / 1080 * 1600.0f / 1920), 1e-5f);
}

} // namespace
} // namespace br::test
