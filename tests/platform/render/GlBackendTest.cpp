// The OpenGL backend's preparation and memory habits, seen in the pictures it draws (needs a
// display: run under xvfb-run; skipped without one): readying every material and interface
// texture kind between two frames leaves every pixel as it was, and a window that lets textures'
// pixels go after upload draws the same picture, and draws a texture again once it changes.
// The suite is called Window like the other window tests, which the sanitizer pass runs without
// leak checks (the driver's allocations at exit).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Display.h"
#include "RenderFixture.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Light.h"
#include "platform/render/WindowBackend.h"

namespace br::test {
namespace {

// A plain colour picture that the interface draws (its pixels are the test's to change).
TexturePtr Solid(int size, uint8_t r, uint8_t g, uint8_t b) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = size;
    t->repeat = false;
    for (int i = 0; i < size * size; ++i)
        t->rgba.insert(t->rgba.end(), {r, g, b, 255});
    return t;
}

class Window : public ::testing::Test {
protected:
    void SetUp() override { BR_NEEDS_DISPLAY(); }

    // 12 frames of the scene `build` makes, with `panel` drawn over the top left; `each(frame)`
    // runs before every frame. `scale` 0: the 3D view's scale the driver gets by default.
    TexturePtr Shoot(const std::function<void(RenderScene&)>& build, bool release,
                     const std::function<void(RenderScene&, int)>& each, float scale = 0) {
        RenderScene s;
        build(s);
        std::string file = (std::filesystem::temp_directory_path() / "gl_backend_test.png").string();
        WindowOptions o;
        o.width = 270;
        o.height = 480;
        o.screenshotPath = file;
        o.frames = 12;
        o.fixedFrameTime = 1 / 60.0f;
        o.releaseTexturePixels = release;
        o.renderScale = scale;
        int frame = 0;
        o.beforeFrame = [&] {
            each(s, frame++);
            s.render().uiBatch().AddRect({0, 0}, {40, 40}, {1, 1, 1, 1}, panel);
            return true;
        };
        EXPECT_EQ(RunWindowed(s.w, o), 0);
        std::string error;
        TexturePtr image = LoadImageFile(file, error);
        EXPECT_TRUE(image) << error;
        std::filesystem::remove(file);
        return image;
    }

    // The showcase street: a trail, particles, textured and plain surfaces, sky and shadows.
    static void Showcase(RenderScene& s) {
        s.w.AddSceneFolder(BLADERAIL_SAMPLE_SCENES);
        EXPECT_TRUE(s.w.LoadSceneImmediate("RenderShowcase"));
    }

    // A lit box on textured ground, drawing only textures of this test's own: the shared ones of
    // the assets folder keep their pixels for the tests after this one.
    void OwnTextures(RenderScene& s) {
        s.CameraAt({0, 3, -6}, {0, 0.5f, 0});
        s.w.CreateObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, 30, 0});
        s.Shape("Box", "box", {0, 0.5f, 0});
        Material* m = s.Shape("Ground", "plane", {0, 0, 0}, {10, 1, 10})->material();
        m->mainTexture = ground;
        m->mainTextureScale = {0.5f, 0.5f};
    }

    TexturePtr panel = Solid(8, 220, 30, 30);
    TexturePtr ground = Solid(16, 120, 200, 90); // smooth and repeating: uploaded with mipmaps
};

TEST_F(Window, PreparingDrawingBetweenFramesChangesNoPixel) {
    TexturePtr plain = Shoot(Showcase, false, [](RenderScene&, int) {});
    // The same frames with every material's states and several interface texture kinds readied
    // in the middle: the tiny draws must leave no program, blending, depth or target behind.
    TexturePtr glyphs = Solid(8, 0, 0, 0);
    glyphs->alphaOnly = true;
    glyphs->rgba.assign(64, 255);
    TexturePtr odd = Solid(5, 0, 200, 0);
    odd->smooth = false;
    TexturePtr prepared = Shoot(Showcase, false, [&](RenderScene& s, int frame) {
        if (frame != 6) return;
        s.render().PrepareMaterials();
        for (const TexturePtr& t : {glyphs, odd, panel})
            s.render().PrepareTexture(t);
    });
    ASSERT_TRUE(plain && prepared);
    EXPECT_EQ(plain->rgba, prepared->rgba);
}

TEST_F(Window, ReleasedPixelsDrawTheSameAndAChangedTextureUploadsAgain) {
    auto own = [this](RenderScene& s) { OwnTextures(s); };
    auto nothing = [](RenderScene&, int) {};
    TexturePtr kept = Shoot(own, false, nothing);
    EXPECT_FALSE(panel->rgba.empty());
    EXPECT_FALSE(ground->rgba.empty());
    panel = Solid(8, 220, 30, 30);
    ground = Solid(16, 120, 200, 90);
    TexturePtr released = Shoot(own, true, nothing);
    ASSERT_TRUE(kept && released);
    EXPECT_EQ(kept->rgba, released->rgba);
    EXPECT_TRUE(panel->rgba.empty()) << "uploaded pixels are let go";
    EXPECT_TRUE(ground->rgba.empty());

    // New pixels after the upload (a glyph atlas baked again, a picture redrawn) still show.
    panel = Solid(8, 220, 30, 30);
    TexturePtr changed = Shoot(own, true, [&](RenderScene&, int frame) {
        if (frame != 6) return;
        panel->rgba = Solid(8, 30, 30, 220)->rgba;
        ++panel->version;
    });
    ASSERT_TRUE(changed);
    const uint8_t* p = &changed->rgba[(20 * 270 + 20) * 4];
    EXPECT_GT(p[2], 200);
    EXPECT_LT(p[0], 60);
}

TEST_F(Window, AScaledDownViewFillsTheWholePictureUnderTheInterface) {
    // At half scale the view is stretched straight into the window and the screenshot read from
    // there; at full scale it is drawn in a picture of its own. Both show the same scene whole.
    auto own = [this](RenderScene& s) { OwnTextures(s); };
    auto nothing = [](RenderScene&, int) {};
    TexturePtr full = Shoot(own, false, nothing, 1);
    TexturePtr half = Shoot(own, false, nothing, 0.5f);
    ASSERT_TRUE(full && half);
    ASSERT_EQ(half->width, 270);
    ASSERT_EQ(half->height, 480);
    auto at = [](const TexturePtr& t, int x, int y) { return &t->rgba[(y * t->width + x) * 4]; };
    struct Spot {
        int x, y;
        const char* what;
    };
    for (Spot p : {Spot{20, 20, "panel"}, {135, 240, "box"}, {135, 470, "ground"}, {260, 10, "sky"}})
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(at(half, p.x, p.y)[k], at(full, p.x, p.y)[k], 16) << p.what << " channel " << k;
    EXPECT_EQ(at(half, 20, 20)[0], 220) << "the interface is drawn at full resolution on top";
}

TEST_F(Window, TheFirstPictureIsShownBeforeTheFirstFrame) {
    // The loading screen's first frame builds the next scene: the window shows the first scene
    // as it stands before that work, so a player sees it at once. (Screenshot runs, so that the
    // window's focus cannot hold the frames back.)
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "first picture" : "none");
        RenderScene s;
        Showcase(s);
        std::string file = (std::filesystem::temp_directory_path() / "gl_first_picture.png").string();
        WindowOptions o;
        o.width = 270;
        o.height = 480;
        o.frames = 2;
        o.screenshotPath = file;
        o.firstPicture = first;
        std::vector<std::string> moments;
        o.afterFirstPicture = [&] {
            moments.push_back("picture at frame " + std::to_string(s.w.time().frameCount));
        };
        o.beforeFrame = [&] {
            moments.push_back("frame");
            return true;
        };
        EXPECT_EQ(RunWindowed(s.w, o), 0);
        std::filesystem::remove(file);
        std::vector<std::string> expected = {"frame", "frame"};
        if (first) expected.insert(expected.begin(), "picture at frame 0");
        EXPECT_EQ(moments, expected);
    }
}

} // namespace
} // namespace br::test
