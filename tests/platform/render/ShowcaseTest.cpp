// The showcase scene drawn by the OpenGL backend in a real window (needs a display: run under
// xvfb-run; skipped without one). With BLADERAIL_RENDER_IMAGES set to a folder the pictures are
// kept there, as docs/images/render_showcase*.png are made:
//   BLADERAIL_RENDER_IMAGES=docs/images xvfb-run -a -s "-screen 0 1280x1280x24"
//       build/tests/platform_render_tests --gtest_filter='Showcase.*'
#include <cstdlib>
#include <filesystem>

#include "Display.h"
#include "RenderFixture.h"
#include "platform/engine/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WindowBackend.h"

namespace br::test {
namespace {

struct Picture {
    TexturePtr image;
    std::vector<TexturePtr> icons;
};

// Renders the showcase at 540 x 960: the flying knife moves down the lane leaving its trail, and
// a strip of knife pictures (rendered from the knife models) lies over the sky.
Picture Shoot(const std::string& file, bool snow) {
    RenderScene s;
    s.w.AddSceneFolder(BLADERAIL_SAMPLE_SCENES);
    EXPECT_TRUE(s.w.LoadSceneImmediate("RenderShowcase"));
    if (snow) {
        RenderSettings::Active(s.w)->SetSkyboxName("SkySnow");
        for (GameObject* r : s.w.sceneRoots())
            if (r->name() == "SnowFall") r->SetActive(true);
    }
    GameObject* knife = nullptr;
    for (GameObject* r : s.w.sceneRoots())
        if (r->name() == "FlyingKnife") knife = r;
    Picture out;
    RenderSystem& render = s.render();
    WindowOptions o;
    o.screenshotPath = file;
    o.frames = 16;
    o.fixedFrameTime = 1 / 60.0f;
    o.beforeFrame = [&] {
        if (knife) knife->transform().Translate({0, 0, 0.2f});
        if (out.icons.empty())
            for (int i = 0; i < 12; ++i)
                out.icons.push_back(
                    render.RenderToTexture(s.w.Template("model_knife_" + std::to_string(i)), {96, 96}));
        // The knife strip along the bottom: two rows of six on a soft panel.
        UiBatch& ui = render.uiBatch();
        ui.AddRect({12, 776}, {516, 170}, {1, 1, 1, 0.6f});
        for (int i = 0; i < 12; ++i)
            ui.AddRect(
                {24.0f + 83.0f * static_cast<float>(i % 6), 782.0f + 80.0f * static_cast<float>(i / 6)},
                {78, 78}, {1, 1, 1, 1}, out.icons[static_cast<size_t>(i)]);
        return true;
    };
    EXPECT_EQ(RunWindowed(s.w, o), 0);
    std::string error;
    out.image = LoadImageFile(file, error);
    EXPECT_TRUE(out.image) << error;
    return out;
}

std::string PicturePath(const std::string& name) {
    const char* dir = std::getenv("BLADERAIL_RENDER_IMAGES");
    return (dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) / name;
}

glm::vec3 Pixel(const Texture& t, int x, int y) {
    const uint8_t* p =
        &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

class Showcase : public ::testing::Test {
protected:
    void SetUp() override { BR_NEEDS_DISPLAY(); }
};

TEST_F(Showcase, DaySceneShowsSkyGroundAndKnifePictures) {
    Picture p = Shoot(PicturePath("render_showcase.png"), false);
    ASSERT_TRUE(p.image);
    EXPECT_EQ(p.image->width, 540);
    EXPECT_EQ(p.image->height, 960);
    glm::vec3 sky = Pixel(*p.image, 270, 120), road = Pixel(*p.image, 150, 740);
    EXPECT_GT(sky.b, sky.r + 0.15f) << "the day sky is blue";
    EXPECT_LT(glm::length(road - glm::vec3(road.r)), 0.08f) << "the road is grey";
    // Each knife picture has the knife in it and a clear background around it.
    for (const TexturePtr& icon : p.icons) {
        ASSERT_EQ(icon->width, 96);
        int opaque = 0, clear = 0;
        for (size_t i = 3; i < icon->rgba.size(); i += 4) {
            opaque += icon->rgba[i] > 250;
            clear += icon->rgba[i] == 0;
        }
        EXPECT_GT(opaque, 150);
        EXPECT_GT(clear, 96 * 96 / 2);
    }
}

TEST_F(Showcase, SnowSkyTurnsTheSkyPaleAndTheFogWithIt) {
    Picture day = Shoot(PicturePath("render_day_for_comparison.png"), false);
    Picture snow = Shoot(PicturePath("render_showcase_snow.png"), true);
    ASSERT_TRUE(day.image && snow.image);
    glm::vec3 daySky = Pixel(*day.image, 270, 120), snowSky = Pixel(*snow.image, 270, 120);
    auto saturation = [](glm::vec3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    EXPECT_LT(saturation(snowSky), saturation(daySky) * 0.6f);
    // Far down the street the fog takes the sky's colour.
    glm::vec3 farDay = Pixel(*day.image, 270, 310), farSnow = Pixel(*snow.image, 270, 310);
    EXPECT_LT(saturation(farSnow), saturation(farDay));
    std::filesystem::remove(PicturePath("render_day_for_comparison.png"));
}

} // namespace
} // namespace br::test
