/*
 * Puts reward panels on a canvas and lets a test tap them and read what follows. The constructor
 * installs the services, the canvas, the audio and the toast, and the Start helpers add analytics,
 * adverts or the level manager just for the tests that call them. Place copies a template under
 * the canvas, At finds a widget inside it, and Tap sends the pointer through the world's input.
 */
#include "RewardsFixture.h"

#include "ads/MaxAdsManager.h"
#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetQueries.h"
#include "telemetry/Firebasecall.h"
#include "ui/ToastManager.h"

namespace br::test {

RewardsTest::RewardsTest() {
    UseScenarioServices();
    // The comparison adds 1 for "GamePlay" and 0 for another name, and ReloadAsked tests the sum.
    // The handler captures this fixture, so it must not run after the fixture is gone.
    world->sceneLoaded.Add([this](const std::string& name) { loadsAsked_ += name == "GamePlay"; });

    canvas = world->CreateObject("UI");
    canvas->AddComponent<Canvas>();
    auto* rt = canvas->AddComponent<RectTransform>();
    // Anchors in opposite corners with a zero sizeDelta stretch the rectangle over the whole
    // parent area.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // Panels that ask for the next level survive it, so a test can go on after the reload.
    world->DontDestroyOnLoad(canvas);

    // An empty catalogue: every sound asked for is named in the log as not found.
    world->CreateObject("Audio")->AddComponent<AudioManager>();
    GameObject* toast = world->CreateObject("Toast", &canvas->transform());
    auto* tm = toast->AddComponent<ToastManager>();
    GameObject* panel = world->CreateObject("Panel", &toast->transform());
    panel->SetActive(false);
    tm->toastPanel = panel;
    tm->toastText = panel->AddComponent<Text>();
}

bool RewardsTest::Tap(GameObject& widget) {
    // Probed before the press, so the result describes the widget as it was even if the tap hides
    // or destroys it. An invisible widget gets no press and no frame passes; a visible one that is
    // not interactable is still pressed, but the answer is false.
    WidgetProbe probe = ProbeWidget(*world, widget);
    if (!probe.visible) return false;
    world->input().Press(probe.centre);
    world->Frame(1 / 60.f);
    world->input().Release(probe.centre);
    world->Frame(1 / 60.f);
    return probe.interactable;
}

GameObject* RewardsTest::Place(const std::string& templateName) {
    GameObject* t = world->Template(templateName);
    EXPECT_TRUE(t) << "template " << templateName << " did not load";
    return t ? world->Instantiate(t, &canvas->transform()) : nullptr;
}

GameObject& RewardsTest::At(GameObject& root, const std::string& path) {
    Transform* t = root.transform().Find(path);
    EXPECT_TRUE(t) << "no " << path << " below " << root.name();
    // Falls back to root because a reference must be returned; the failure is already recorded,
    // and the test goes on.
    return t ? t->gameObject() : root;
}

void RewardsTest::StartAnalytics() {
    // An existing instance is kept, as StartAdverts may have created one before.
    if (!Firebasecall::Instance) world->CreateObject("Firebasecall")->AddComponent<Firebasecall>();
    Firebasecall::firebaseInitialized = true;
}

void RewardsTest::StartAdverts() {
    if (!Firebasecall::Instance) world->CreateObject("Firebasecall")->AddComponent<Firebasecall>();
    world->CreateObject("MaxAdsManager")->AddComponent<MaxAdsManager>();
    Run(1.5);
    // After the remote fetch, which sets the switches from the (empty) remote side.
    Firebasecall::firebaseInitialized = true;
    Firebasecall::Rewrded_Ads_Status = true;
}

void RewardsTest::StartLevelManager() {
    world->CreateObject("GameManager")->AddComponent<GameManager>();
}

// The empty string covers three cases: no manager, a manager that is not displaying, and a label
// that no longer exists.
std::string RewardsTest::Toast() const {
    ToastManager* t = ToastManager::instance.Get();
    if (!t || !t->isDisplaying) return "";
    Text* label = t->toastText.Get();
    return label ? label->text : "";
}

} // namespace br::test
