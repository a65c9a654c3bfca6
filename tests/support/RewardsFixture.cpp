#include "RewardsFixture.h"

#include <unistd.h>

#include <fstream>

#include "ads/MaxAdsManager.h"
#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/RegisterGame.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Runtime.h"
#include "platform/engine/ServiceEventLog.h"
#include "platform/services/StandInContext.h"
#include "platform/services/StandIns.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WidgetQueries.h"
#include "rewards/RandomWeaponSelector.h"
#include "rewards/WinRewardController.h"
#include "telemetry/Firebasecall.h"
#include "ui/ToastManager.h"

namespace br::test {
namespace {

std::filesystem::path FreshDir() {
    static int n = 0;
    auto p = std::filesystem::temp_directory_path() /
             ("bladerail-rewards-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(p);
    return p;
}

} // namespace

RewardsTest::RewardsTest() : dir(FreshDir()) {
    AppHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    RegisterAllTypes(hooks);
    std::string error;
    store = KeyValueStore::Open(dir, &error);
    EXPECT_TRUE(store) << error;
    PlayerPrefs::Use(store.get());
    std::ifstream in(world.assetsDir() + "/settings.json");
    world.settings() = nlohmann::json::parse(in, nullptr, true, true);

    // The process-wide values a new run starts with.
    Firebasecall::ResetSwitches();
    MaxAdsManager::IsInterPresent = false;
    RandomWeaponSelector::val = 0;
    WinRewardController::FillComplete = false;
    Services::InstallStandIns();
    ConnectStandIns(world, StandInMode::Scenario);
    sub_ = ServiceEventLog::Recorded().Add([this](const ServiceEvent& e) {
        calls.push_back({e.sink, e.name, e.params});
    });
    world.sceneLoaded.Add([this](const std::string& name) { loadsAsked_ += name == "GamePlay"; });

    canvas = world.CreateObject("UI");
    canvas->AddComponent<Canvas>();
    auto* rt = canvas->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // Panels that ask for the next level survive it, so a test can go on after the reload.
    world.DontDestroyOnLoad(canvas);

    // An empty catalogue: every sound asked for is named in the log as not found.
    world.CreateObject("Audio")->AddComponent<AudioManager>();
    GameObject* toast = world.CreateObject("Toast", &canvas->transform());
    auto* tm = toast->AddComponent<ToastManager>();
    GameObject* panel = world.CreateObject("Panel", &toast->transform());
    panel->SetActive(false);
    tm->toastPanel = panel;
    tm->toastText = panel->AddComponent<Text>();
}

RewardsTest::~RewardsTest() {
    ServiceEventLog::Recorded().Remove(sub_);
    // The stand-ins let go of this world (and finish a delivery in progress) before it goes.
    StandInContext::Get().Detach();
    Firebasecall::ResetSwitches();
    PlayerPrefs::Use(nullptr);
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void RewardsTest::Run(double seconds, float dt) {
    double end = world.time().time + seconds;
    while (world.time().time + 1e-6 < end)
        world.Frame(dt);
}

void RewardsTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
        world.Frame(dt);
}

bool RewardsTest::Tap(GameObject& widget) {
    WidgetProbe probe = ProbeWidget(world, widget);
    if (!probe.visible) return false;
    world.input().Press(probe.centre);
    world.Frame(1 / 60.f);
    world.input().Release(probe.centre);
    world.Frame(1 / 60.f);
    return probe.interactable;
}

GameObject* RewardsTest::Place(const std::string& templateName) {
    GameObject* t = world.Template(templateName);
    EXPECT_TRUE(t) << "template " << templateName << " did not load";
    return t ? world.Instantiate(t, &canvas->transform()) : nullptr;
}

GameObject& RewardsTest::At(GameObject& root, const std::string& path) {
    Transform* t = root.transform().Find(path);
    EXPECT_TRUE(t) << "no " << path << " below " << root.name();
    return t ? t->gameObject() : root;
}

void RewardsTest::StartAnalytics() {
    if (!Firebasecall::Instance) world.CreateObject("Firebasecall")->AddComponent<Firebasecall>();
    Firebasecall::firebaseInitialized = true;
}

void RewardsTest::StartAdverts() {
    if (!Firebasecall::Instance) world.CreateObject("Firebasecall")->AddComponent<Firebasecall>();
    world.CreateObject("MaxAdsManager")->AddComponent<MaxAdsManager>();
    Run(1.5);
    // After the remote fetch, which sets the switches from the (empty) remote side.
    Firebasecall::firebaseInitialized = true;
    Firebasecall::Rewrded_Ads_Status = true;
}

void RewardsTest::Behave(const nlohmann::json& block) {
    std::string error;
    ApplyStandInSettings(world, block, error);
    ASSERT_EQ(error, "");
}

void RewardsTest::StartLevelManager() {
    world.CreateObject("GameManager")->AddComponent<GameManager>();
}

int RewardsTest::Count(const std::string& sink, const std::string& name) const {
    int n = 0;
    for (const Call& c : calls)
        n += c.sink == sink && c.name == name;
    return n;
}

int RewardsTest::Logged(const std::string& text) const {
    int n = 0;
    for (auto& l : log.Lines())
        n += l.text.find(text) != std::string::npos;
    return n;
}

std::string RewardsTest::Toast() const {
    ToastManager* t = ToastManager::instance.Get();
    if (!t || !t->isDisplaying) return "";
    Text* label = t->toastText.Get();
    return label ? label->text : "";
}

} // namespace br::test
