// The toast, the pressed-button effect and the civilian picture.
#include "FaultyStorage.h"
#include "ShellFixture.h"
#include "core/GameManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetQueries.h"
#include "ui/RandomImageOnShow.h"
#include "ui/ScaleDownAnim.h"
#include "ui/ToastManager.h"

namespace br::test {
namespace {

// A toast manager on an always-active object with its panel (hidden) and label below it.
class Toast : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        GameObject* root = world->CreateObject("Toast");
        panel = world->CreateObject("Panel", &root->transform());
        label = world->CreateObject("Label", &panel->transform())->AddComponent<Text>();
        panel->SetActive(false);
        toast = root->AddComponent<ToastManager>();
        toast->toastPanel = panel;
        toast->toastText = label;
    }
    GameObject* panel = nullptr;
    Text* label = nullptr;
    ToastManager* toast = nullptr;
};

TEST_F(Toast, TheSlotFillsWhenItStartsAndAToastHidesAfterItsDisplayTime) {
    EXPECT_FALSE(ToastManager::instance) << "published when it starts, not when it is created";
    ToastManager::instance.Call(&ToastManager::ShowToast, std::string("skipped"));
    Frames(1);
    ASSERT_EQ(ToastManager::instance.Get(), toast);

    toast->ShowToast("Ad not Available");
    EXPECT_TRUE(toast->isDisplaying);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(label->text, "Ad not Available");
    toast->displayTime = 10; // the delay was taken when the toast was asked for
    Run(1.45f);
    EXPECT_TRUE(panel->activeSelf());
    Run(0.1f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(toast->isDisplaying);
}

TEST_F(Toast, AMessageWhileOneShowsIsDroppedAndDoesNotExtendIt) {
    Frames(1);
    toast->ShowToast("Ad not Available");
    Run(1.0f);
    toast->ShowToast("Not Enough Cash");
    EXPECT_EQ(label->text, "Ad not Available");
    Run(0.55f);
    EXPECT_FALSE(panel->activeSelf()) << "hidden 1.5 s after the first, not the second";

    // The guard holds for the whole display time even when someone else hides the panel.
    toast->ShowToast("Not Enough Cash");
    panel->SetActive(false);
    toast->ShowToast("dropped");
    EXPECT_FALSE(panel->activeSelf());
    Run(1.55f);
    toast->ShowToast("Ad not Available");
    EXPECT_TRUE(panel->activeSelf()) << "the next toast after the display time shows normally";
    EXPECT_EQ(label->text, "Ad not Available");
}

TEST_F(Toast, ProgressThatStopsBeingSavedIsToldOnce) {
    FaultyStorage storage;
    // The fixture's store was opened before the faulty storage: reopen it over it.
    ReopenStore();
    ASSERT_TRUE(store);
    Frames(1);
    storage.full = true;
    PlayerPrefs::SetInt("cash", 300);
    PlayerPrefs::Save();
    Frames(1);
    EXPECT_EQ(label->text, "Progress cannot be saved: storage is full");
    EXPECT_EQ(PlayerPrefs::GetInt("cash"), 300);
    Run(2);
    PlayerPrefs::Save();
    Frames(2);
    EXPECT_FALSE(panel->activeSelf()) << "told once, not at every failed save";
    storage.full = false;
    PlayerPrefs::Use(nullptr);
    store.reset(); // closed while the storage it was opened over still stands
}

// A button with the pressed effect on a canvas, tapped through the real pointer path.
class Pressed : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        world->SetScreenSize(540, 960);
        GameObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        button = world->CreateObject("Button", &canvas->transform());
        button->transform().SetLocalScale({1.2f, 1.0f, 0.5f});
        button->AddComponent<RectTransform>()->sizeDelta = {300, 120};
        button->AddComponent<Image>();
        button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        anim = button->AddComponent<ScaleDownAnim>();
    }
    glm::vec3 Scale() const { return button->transform().localScale(); }
    glm::vec2 ProbeCentre() { return ProbeWidget(*world, *button).centre; }
    GameObject* button = nullptr;
    ScaleDownAnim* anim = nullptr;
    int clicks = 0;
};

TEST_F(Pressed, HeldDownItShrinksTowardsItsPressedScaleAndComesBackAfterRelease) {
    EXPECT_FLOAT_EQ(anim->m_initialScale, 1.2f) << "the x scale at creation is the resting scale";
    EXPECT_EQ(anim->m_rect.Get(), button->GetComponent<RectTransform>());
    glm::vec2 centre = ProbeCentre();
    world->input().Press(centre);
    Frames(1); // the press reaches the widget after this frame's per-frame step
    EXPECT_TRUE(anim->m_isPressing);
    glm::vec3 before = Scale();
    Frames(1);
    // At 60 frames per second each frame closes 10/60 of the gap, on every axis alike.
    const float k = 10.0f / 60.0f;
    EXPECT_NEAR(Scale().x, before.x + (0.8f - before.x) * k, 1e-5f);
    EXPECT_NEAR(Scale().z, before.z + (0.8f - before.z) * k, 1e-5f);
    Frames(60);
    EXPECT_NEAR(Scale().x, 0.8f, 1e-3f);
    EXPECT_NEAR(Scale().y, 0.8f, 1e-3f);
    EXPECT_NEAR(Scale().z, 0.8f, 1e-3f);

    world->input().Release(centre);
    Frames(1);
    EXPECT_FALSE(anim->m_isPressing);
    EXPECT_EQ(clicks, 1) << "the effect does not take the click from the button";
    Frames(90);
    EXPECT_NEAR(Scale().x, 1.2f, 1e-3f);
    EXPECT_NEAR(Scale().z, 1.2f, 1e-3f) << "every axis goes to the x scale";
}

TEST_F(Pressed, AVeryLongFrameLandsOnTheTargetWithoutOvershooting) {
    anim->m_isPressing = true;
    Frames(1, 0.3f); // 0.3 s × 10 per second is clamped to the whole gap
    EXPECT_FLOAT_EQ(Scale().x, 0.8f);
    EXPECT_FLOAT_EQ(Scale().y, 0.8f);
}

// The lose panel's portrait of the civilian last hit.
class Portrait : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* name : {"panel", "coin", "star", "needle"}) {
            std::string error;
            pictures.push_back(SpriteLibrary::Get().Find(name, &error));
            ASSERT_TRUE(pictures.back()) << error;
        }
        GameObject* holder = world->CreateObject("Level");
        holder->SetActive(false); // the level manager's own start is not part of these tests
        gm = holder->AddComponent<GameManager>();
        GameManager::Instance = gm;
        shown = world->CreateObject("Portrait");
        shown->SetActive(false);
        image = shown->AddComponent<Image>();
        chooser = shown->AddComponent<RandomImageOnShow>();
        chooser->imageComponent = image;
        chooser->images = pictures;
    }
    std::vector<SpritePtr> pictures;
    GameManager* gm = nullptr;
    GameObject* shown = nullptr;
    Image* image = nullptr;
    RandomImageOnShow* chooser = nullptr;
};

TEST_F(Portrait, EachShowPicksThePictureOfTheLastCivilianKind) {
    shown->SetActive(true);
    EXPECT_EQ(image->sprite, pictures[0]) << "no civilian hit: the starting kind 0";
    shown->SetActive(false);
    gm->civiliannum = 3;
    shown->SetActive(true);
    EXPECT_EQ(chooser->number, 3);
    EXPECT_EQ(image->sprite, pictures[3]);
}

TEST_F(Portrait, AKindBeyondThePicturesOrNoPicturesLeavesTheImageAlone) {
    shown->SetActive(true);
    shown->SetActive(false);
    gm->civiliannum = 4;
    shown->SetActive(true);
    EXPECT_EQ(chooser->number, 4);
    EXPECT_EQ(image->sprite, pictures[0]);

    shown->SetActive(false);
    chooser->images.clear();
    gm->civiliannum = 1;
    shown->SetActive(true);
    EXPECT_EQ(image->sprite, pictures[0]);

    shown->SetActive(false);
    GameManager::Instance.Reset();
    chooser->images = pictures;
    shown->SetActive(true);
    EXPECT_EQ(chooser->number, 1) << "without a level manager the last kind stays";
    EXPECT_EQ(image->sprite, pictures[1]);
}

} // namespace
} // namespace br::test
