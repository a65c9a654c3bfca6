/*
 * Sets up one test's process-wide state and world, drives frames, and answers questions about what
 * happened. Service events reach the fixture through its log subscription, which stamps them with
 * game time and appends them to calls; Names, Count, Last and Times only read that list. Teardown
 * runs in the opposite direction: the world goes while PlayerPrefs still has an open store, then
 * the previous store is put back and this one closes.
 */
#include "GameFixture.h"

#include <chrono>
#include <fstream>

#include "ads/Data_GP.h"
#include "ads/GoogleAdMobController.h"
#include "ads/MaxAdsManager.h"
#include "core/RegisterGame.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Runtime.h"
#include "platform/engine/ServiceEventLog.h"
#include "platform/services/Services.h"
#include "platform/services/StandInContext.h"
#include "platform/services/StandIns.h"
#include "platform/store/PlayerPrefs.h"
#include "player/MoveToObject.h"
#include "rewards/RandomWeaponSelector.h"
#include "rewards/WinRewardController.h"
#include "telemetry/Firebasecall.h"
#include "ui/CheckInternet.h"

namespace br::test {

void ResetGameStatics() {
    Firebasecall::ResetSwitches();
    MaxAdsManager::IsInterPresent = false;
    MaxAdsManager::isInterstialAdPresent = false;
    GoogleAdMobController::_currentRewardPlacement.clear();
    Data_GP::_updateCashText.Clear();
    Data_GP::newCash = 0;
    Data_GP::_adstype = AdsType::cash;
    RandomWeaponSelector::val = 0;
    WinRewardController::FillComplete = false;
    CheckInternet::activeModeScreen = false;
    MoveToObject::lastUnlockedIndex = 0;
}

GameTest::GameTest(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
    AppHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    RegisterAllTypes(hooks);
    previousStore_ = PlayerPrefs::Current();
    OpenStore();
    ResetGameStatics();
    Services::InstallStandIns();
    // Events can arrive while there is no world, such as during its destruction, when the pointer
    // is already null. They are recorded at time 0.
    sub_ = ServiceEventLog::Recorded().Add([this](const ServiceEvent& e) {
        calls.push_back({e.sink, e.name, e.params, world ? world->time().time : 0.0});
    });
    NewWorld();
}

GameTest::~GameTest() {
    ServiceEventLog::Recorded().Remove(sub_);
    LetGoOfTheWorld();
    ResetGameStatics();
    PlayerPrefs::Use(previousStore_);
    store.reset();
}

void GameTest::OpenStore() {
    std::string error;
    store = KeyValueStore::Open(dir, &error);
    // A failed open is reported but does not stop the fixture; PlayerPrefs is then given null.
    EXPECT_TRUE(store) << error;
    PlayerPrefs::Use(store.get());
}

void GameTest::ReopenStore() {
    // PlayerPrefs lets go first so it never points at a closed store, and the old store closes
    // before the same folder is opened again.
    PlayerPrefs::Use(nullptr);
    store.reset();
    OpenStore();
}

// The stand-ins let go of the world (and finish a delivery in progress) before it goes.
void GameTest::LetGoOfTheWorld() {
    if (world && StandInContext::Get().world() == world.get()) StandInContext::Get().Detach();
    world.reset();
}

void GameTest::NewWorld() {
    LetGoOfTheWorld();
    world = std::make_unique<World>(assetsDir_);
}

void GameTest::StartOver() {
    LetGoOfTheWorld();
    PlayerPrefs::Use(previousStore_);
    store.reset();
    // The old folder is removed by this assignment, so its store must already be closed. OpenStore
    // reads dir, which therefore has to be updated first.
    folder = std::make_unique<TempDir>("game");
    dir = folder->path();
    OpenStore();
    ResetGameStatics();
    Services::InstallStandIns();
    calls.clear();
    log.Clear();
    NewWorld();
}

void GameTest::UseScenarioServices() {
    std::ifstream in(world->assetsDir() + "/settings.json");
    // The last argument allows comments in the file; malformed JSON throws.
    world->settings() = nlohmann::json::parse(in, nullptr, true, true);
    ConnectStandIns(*world, StandInMode::Scenario);
}

void GameTest::Behave(const nlohmann::json& block) {
    std::string error;
    ApplyStandInSettings(*world, block, error);
    ASSERT_EQ(error, "");
}

void GameTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
        world->Frame(dt);
}

void GameTest::Run(double seconds, float dt) {
    double end = world->time().time + seconds;
    // The small margin keeps rounding from adding an extra frame. Time can overshoot: 0.1 s in
    // frames of 0.03 takes four frames and ends at 0.12. A dt of 0 would never finish.
    while (world->time().time + 1e-6 < end)
        world->Frame(dt);
}

bool GameTest::RunUntil(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before each frame, so one that already holds runs none. A timeout
    // only returns false; the caller must check it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        world->Frame(1.0f / 60.0f);
    }
    return true;
}

std::vector<std::string> GameTest::Names(const std::string& sink) const {
    std::vector<std::string> out;
    for (const Call& c : calls)
        if (sink.empty())
            out.push_back(c.sink + ":" + c.name);
        else if (c.sink == sink)
            out.push_back(c.name);
    return out;
}

int GameTest::Count(const std::string& sink, const std::string& name) const {
    int n = 0;
    for (const Call& c : calls)
        n += c.sink == sink && c.name == name;
    return n;
}

// The reference points into calls, so copy what you need before running more frames: a newly
// recorded call may move the list.
const Call& GameTest::Last(const std::string& sink, const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->sink == sink && it->name == name) return *it;
    ADD_FAILURE() << "no " << sink << ":" << name << " call";
    static const Call none{};
    return none;
}

std::vector<double> GameTest::Times(const std::string& sink, const std::string& name) const {
    std::vector<double> out;
    for (const Call& c : calls)
        if (c.sink == sink && c.name == name) out.push_back(c.time);
    return out;
}

int GameTest::Logged(const std::string& text) const {
    int n = 0;
    // Counts lines, not occurrences, and an empty text matches every line.
    for (auto& l : log.Lines())
        n += l.text.find(text) != std::string::npos;
    return n;
}

} // namespace br::test
