// Writes an interface showcase screenshot into docs/images (a window under Xvfb), one size per run
// since the window's GL textures belong to one process:
//   BLADERAIL_UI_SHOTS=540x960 xvfb-run -a build/tests/platform_ui_tests --gtest_filter='Showcase.*'
//   BLADERAIL_UI_SHOTS=720x1600 xvfb-run -a build/tests/platform_ui_tests --gtest_filter='Showcase.*'
// Skipped otherwise: it needs a display and writes into the source tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/WindowBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/WidgetQueries.h"

namespace br::test {
namespace {

TEST(Showcase, WritesTheCanvasScreenshot) {
    const char* size = std::getenv("BLADERAIL_UI_SHOTS");
    int w = 0, h = 0;
    if (!size || std::sscanf(size, "%dx%d", &w, &h) != 2)
        GTEST_SKIP() << "set BLADERAIL_UI_SHOTS=WxH under a display";
    {
        RegisterUiTypes(TypeRegistry::Get());
        World world;
        world.SetScreenSize(w, h);
        world.AddSceneFolder(BLADERAIL_SAMPLE_SCENES);
        ASSERT_TRUE(world.LoadSceneImmediate("UiShowcase"));
        // Hold the pointer down on one button so it shows its pressed look.
        Transform* button = world.sceneRoots().at(0)->transform().Find("Panel/Pressed");
        ASSERT_TRUE(button);
        WidgetProbe pressed = ProbeWidget(world, button->gameObject());
        world.input().Press(pressed.centre);
        world.Frame(1.0f / 60);
        EXPECT_TRUE(button->gameObject().GetComponent<Button>()->pressed());
        WindowOptions options;
        options.width = w;
        options.height = h;
        options.frames = 4;
        options.fixedFrameTime = 1.0f / 60;
        options.screenshotPath = std::string(BLADERAIL_TEST_DIR) + "/../docs/images/ui_canvas_" +
                                 std::to_string(w) + "x" + std::to_string(h) + ".png";
        EXPECT_EQ(RunWindowed(world, options), 0);
        EXPECT_TRUE(button->gameObject().GetComponent<Button>()->pressed());
    }
}

} // namespace
} // namespace br::test
