// The service overlays drawn by the OpenGL backend over the play scene, in a real window (needs a
// display: run under xvfb-run; skipped without one). With BLADERAIL_ADS_IMAGES set to a folder
// the pictures are kept there, as docs/images/ads_*.png are made:
//   BLADERAIL_ADS_IMAGES=docs/images xvfb-run -a -s "-screen 0 1280x1280x24"
//       build/tests/ads_tests --gtest_filter='Pictures.*'
#include <cstdlib>
#include <filesystem>

#include "AdsFixture.h"
#include "Display.h"
#include "ads/MaxAdsManager.h"
#include "ads/UmpManager.h"
#include "platform/render/ImageFile.h"
#include "platform/render/WindowBackend.h"
#include "platform/services/ConsentFormView.h"
#include "platform/services/RatingView.h"
#include "platform/ui/Toggle.h"
#include "telemetry/Firebasecall.h"
#include "ui/CheckInternet.h"
#include "ui/rmanger.h"

namespace br::test {
namespace {

std::string PicturePath(const std::string& name) {
    // An unset variable sends the pictures to the system's temporary folder.
    const char* dir = std::getenv("BLADERAIL_ADS_IMAGES");
    return (dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) / name;
}

// Takes a position as fractions of the picture, so checks do not depend on its size: 0.5 of a
// width of 600 is column 300. Both fractions must stay below 1, since 1 would point past the last
// column or row.
glm::vec3 Pixel(const Texture& t, float fx, float fy) {
    int x = static_cast<int>(fx * static_cast<float>(t.width)),
        y = static_cast<int>(fy * static_cast<float>(t.height));
    // Four bytes belong to a pixel; the index is computed in size_t so that large pictures do not
    // overflow an int. The fourth byte is ignored.
    const uint8_t* p =
        &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

::testing::AssertionResult White(glm::vec3 c) {
    // All three channels must be bright, so a strong single colour does not pass.
    if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not white: " << c.r << " " << c.g << " " << c.b;
}
// The sky behind is about 2.1 bright (the sum of its channels); a dimmed or covered sky much less.
::testing::AssertionResult Dark(glm::vec3 c) {
    // A sky dimmed to half sums to about 1.05 and passes, while the bare sky at 2.1 does not.
    if (c.r + c.g + c.b < 1.2f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not dark: " << c.r << " " << c.g << " " << c.b;
}

// The play scene behind the overlays; nobody taps, so overlays stay until the picture is taken.
class Pictures : public AdsTest {
protected:
    void SetUp() override {
        // Stands first so that no scene is loaded when there is no display.
        BR_NEEDS_DISPLAY();
        // Five seconds of watching keep the rewarded countdown running in a picture taken two
        // seconds in.
        Behave({{"autoClose", false}, {"mediation", {{"watchSeconds", 5}}}});
        ASSERT_TRUE(world->LoadSceneImmediate("GamePlay"));
    }
    // Runs `frames` frames in the window and returns the last one.
    TexturePtr Shoot(const std::string& name, int frames, std::function<void(int)> beforeFrame = nullptr) {
        WindowOptions o;
        o.screenshotPath = PicturePath(name);
        o.frames = frames;
        // A fixed step ties the picture to the frame count and not to the machine's speed: 30
        // frames are half a second.
        o.fixedFrameTime = 1 / 60.0f;
        int frame = 0;
        // Hands the callback the frame's index, starting at 0, and returns true so the run goes on
        // to its full length.
        o.beforeFrame = [&] {
            if (beforeFrame) beforeFrame(frame);
            ++frame;
            return true;
        };
        EXPECT_EQ(RunWindowed(*world, o), 0);
        std::string error;
        // The saved file is read back, so the checks see the same picture that is kept; a failed
        // load gives null, which the callers test.
        TexturePtr image = LoadImageFile(o.screenshotPath, error);
        EXPECT_TRUE(image) << error;
        return image;
    }
    template <class T> T* Overlay(const std::string& name) {
        // The first persistent root with a child at that path decides; without one the result is
        // null.
        for (GameObject* r : world->persistentRoots())
            if (Transform* t = r->transform().Find(name)) return t->gameObject().GetComponent<T>();
        return nullptr;
    }
    MaxAdsManager* LoadedAdverts() {
        MaxAdsManager* m = Make<MaxAdsManager>("MaxAdsManager");
        // The loads finish during this run, before a test requests a show.
        Run(1.5);
        Firebasecall::Inter_Ads_Status = Firebasecall::Rewrded_Ads_Status = true;
        return m;
    }
};

TEST_F(Pictures, ConsentFormAndItsOptions) {
    Behave({{"consent", {{"status", "required"}}}});
    Make<UmpManager>("UmpManager");
    TexturePtr form = Shoot("ads_consent_form.png", 80);
    ASSERT_TRUE(form);
    EXPECT_TRUE(White(Pixel(*form, 0.5f, 0.5f))) << "the form's card";
    EXPECT_TRUE(Dark(Pixel(*form, 0.02f, 0.2f))) << "the game is dimmed behind it";
    ConsentFormView* view = Overlay<ConsentFormView>("ConsentForm");
    ASSERT_TRUE(view);
    view->ManageOptions();
    // Purposes 3 and 4 go off and purpose 1 stays on, which gives the picture both states to
    // compare.
    for (const char* purpose : {"Card/Options/Purpose3/Switch", "Card/Options/Purpose4/Switch"})
        view->transform().Find(purpose)->gameObject().GetComponent<Toggle>()->SetIsOn(false);
    TexturePtr options = Shoot("ads_consent_options.png", 2);
    ASSERT_TRUE(options);
    // A row is 0.78 * 0.066, about 0.0515 of the height, so purpose 3 lies two rows below 0.248,
    // at about 0.351.
    const float row = 0.78f * 0.066f; // one purpose's height on screen
    glm::vec3 first = Pixel(*options, 0.82f, 0.248f), third = Pixel(*options, 0.82f, 0.248f + 2 * row);
    // A switch that is on has clearly more green than red; one that is off has nearly equal
    // amounts.
    EXPECT_GT(first.g, first.r + 0.25f) << "purpose 1 shows on (green)";
    EXPECT_LT(third.g, third.r + 0.1f) << "purpose 3 shows off";
}

TEST_F(Pictures, TestInterstitialWithItsCountdown) {
    LoadedAdverts()->ShowInterstitial("LevelComplete");
    TexturePtr shot = Shoot("ads_test_interstitial.png", 30);
    ASSERT_TRUE(shot);
    // One point near the left edge shows that the game is covered, the other lies on the advert's
    // own picture, which is strongly blue.
    glm::vec3 back = Pixel(*shot, 0.03f, 0.3f), creative = Pixel(*shot, 0.5f, 0.64f);
    EXPECT_TRUE(Dark(back)) << "the advert covers the game";
    EXPECT_GT(creative.b, 0.6f);
}

TEST_F(Pictures, TestRewardedAdvertCountingDownToItsReward) {
    LoadedAdverts()->ShowRewardedAd([](bool) {}, "AddFreeCashMainMenu");
    // 120 frames are 2 s of the 5 s to watch, so the countdown is still on screen.
    TexturePtr shot = Shoot("ads_test_rewarded.png", 120);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Dark(Pixel(*shot, 0.03f, 0.3f)));
    EXPECT_GT(Pixel(*shot, 0.5f, 0.64f).b, 0.6f);
}

TEST_F(Pictures, StoreRatingPrompt) {
    Make<rmanger>("Review");
    TexturePtr shot = Shoot("ads_rating_prompt.png", 60, [&](int frame) {
        // Rating at frame 50 of 60 leaves the last ten frames to draw the chosen stars. If the
        // prompt is not there yet nothing is rated, and the checks below fail.
        if (frame == 50)
            if (RatingView* v = Overlay<RatingView>("RatingPrompt")) v->Rate(4);
    });
    ASSERT_TRUE(shot);
    ASSERT_TRUE(Overlay<RatingView>("RatingPrompt"));
    EXPECT_EQ(Overlay<RatingView>("RatingPrompt")->stars, 4);
    EXPECT_TRUE(White(Pixel(*shot, 0.11f, 0.45f))) << "the dialogue's card";
}

TEST_F(Pictures, NoConnectionPanel) {
    // Set before the panel is created, so it never sees a connection.
    Behave({{"network", {{"online", false}}}});
    GameObject* panel = world->Instantiate(world->Template("panel_no_connection"));
    ASSERT_TRUE(panel);
    Run(5.2);
    // Checked before the picture, because the inner panel has to be open by now, 5.2 s after its
    // creation.
    ASSERT_TRUE(panel->transform().Find("Panel")->gameObject().activeSelf());
    TexturePtr shot = Shoot("ads_no_connection.png", 2);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(White(Pixel(*shot, 0.12f, 0.48f))) << "the panel's card";
    EXPECT_TRUE(Dark(Pixel(*shot, 0.02f, 0.2f)));
}

} // namespace
} // namespace br::test
