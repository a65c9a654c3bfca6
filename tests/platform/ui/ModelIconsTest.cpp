// Pictures of models wait for the frame that first draws them (needs a display: run under
// xvfb-run; skipped without one): the picture of a panel not shown yet holds no pixels, and the
// frame that first shows the panel renders it before its interface is drawn, so it never shows
// empty. The suite is called Window like the other window tests, which the sanitizer pass runs
// without leak checks (the driver's allocations at exit).
#include <gtest/gtest.h>

#include <filesystem>

#include "Display.h"
#include "UiFixture.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/WindowBackend.h"
#include "platform/ui/Image.h"
#include "platform/ui/RegisterUi.h"

namespace br::test {
namespace {

nlohmann::json Picture(const std::string& name, const std::string& model, bool active, float x) {
    return {{"name", name},
            {"active", active},
            {"components",
             {{{"type", "RectTransform"},
               {"anchorMin", {0, 1}},
               {"anchorMax", {0, 1}},
               {"pivot", {0, 1}},
               {"anchoredPosition", {x, 0}},
               {"sizeDelta", {200, 200}}},
              {{"type", "Image"}, {"sprite", "model/" + model}}}}};
}

TEST(Window, AModelPictureIsRenderedByTheFrameThatFirstDrawsIt) {
    BR_NEEDS_DISPLAY();
    RegisterRenderTypes(TypeRegistry::Get());
    RegisterUiTypes(TypeRegistry::Get());
    World world;
    std::vector<GameObject*> roots;
    std::vector<DataError> errors;
    ASSERT_TRUE(world.data().BuildDocument(
        CanvasWith({Picture("Shown", "knife_2", true, 0), Picture("Later", "knife_4", false, 220)}), "test",
        roots, errors));
    world.ReplaceSceneInternal("test", -1, roots);
    ASSERT_EQ(roots.size(), 1u);
    Transform* shownAt = roots[0]->transform().Find("Shown");
    Transform* laterAt = roots[0]->transform().Find("Later");
    ASSERT_TRUE(shownAt && laterAt);
    GameObject* later = &laterAt->gameObject();
    TexturePtr shown = shownAt->gameObject().GetComponent<Image>()->sprite->texture;
    TexturePtr waiting = later->GetComponent<Image>()->sprite->texture;
    ASSERT_NE(shown, waiting);
    uint64_t before = waiting->version;

    std::string file = (std::filesystem::temp_directory_path() / "model_icons_test.png").string();
    WindowOptions o;
    o.width = 540;
    o.height = 960;
    o.screenshotPath = file;
    o.frames = 6;
    o.fixedFrameTime = 1 / 60.0f;
    int frame = 0;
    bool emptyWhileHidden = false;
    o.beforeFrame = [&] {
        if (frame == 5) { // the last frame, the screenshot's
            emptyWhileHidden = waiting->rgba.empty() && waiting->version == before;
            later->SetActive(true);
        }
        ++frame;
        return true;
    };
    ASSERT_EQ(RunWindowed(world, o), 0);
    EXPECT_TRUE(emptyWhileHidden) << "a picture nobody draws is not rendered";
    for (const TexturePtr& t : {shown, waiting}) {
        ASSERT_EQ(t->rgba.size(), 256u * 256u * 4u);
        size_t covered = 0;
        for (size_t i = 3; i < t->rgba.size(); i += 4)
            covered += t->rgba[i] > 0;
        EXPECT_GT(covered, 1000u) << "the knife is in the picture";
    }
    // The panel's first frame (the screenshot's) drew the knife, not an empty square: it shows where the
    // second picture sits (the 540 x 960 window halves canvas units: 110..210 across, 0..100 down).
    std::string error;
    TexturePtr image = LoadImageFile(file, error);
    std::filesystem::remove(file);
    ASSERT_TRUE(image) << error;
    size_t differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 110; x < 210; ++x) {
            const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4];
            const uint8_t* q = &image->rgba[(static_cast<size_t>(y) * 540 + 500) * 4]; // beside it
            differing += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
        }
    EXPECT_GT(differing, 200u);
}

} // namespace
} // namespace br::test
