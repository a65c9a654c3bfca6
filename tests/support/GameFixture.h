#pragma once
// The base of the game's test fixtures: one headless world on the game's types with a fresh saved
// data folder, fresh service stand-ins, every outside-service call and log line recorded, and the
// frame helpers. The subsystem fixtures (AdsTest, OpponentsTest, PlayerTest, RewardsTest,
// ShellTest, SpineTest) derive from it and add the objects their tests need.
//
// Process-wide state, and how a test puts it back. The game keeps a few things for the whole
// process; a test that changes one must leave it as a fresh run has it, or the next test in the
// same program starts from the last one's leftovers. GameTest does all of this in its constructor
// and destructor; a fixture that does not derive from it must do the same by hand:
//  - the type registry (TypeRegistry::Get()): RegisterAllTypes(hooks) adds the game's types;
//    adding them again is harmless and nothing is ever removed.
//  - the saved data (PlayerPrefs::Use): points game code at this test's store; put the previous
//    store back, and close the store, before its folder is removed.
//  - the outside services (Services::InstallStandIns): fresh stand-ins for every service. When
//    they were put on a world's game clock (ConnectStandIns), StandInContext::Get().Detach()
//    before that world goes, so no delivery reaches a dead world.
//  - the service event log (ServiceEventLog::Recorded()): remove every subscriber a test added.
//  - the log: LogCapture unsubscribes by itself; a test that turns Log::SetEchoToStderr off turns
//    it back on.
//  - the remote switches (Firebasecall::ResetSwitches) and the game's static values (ResetGameStatics
//    below lists them): back to their starting values.
//  - the components' `instance` references read empty once their object is destroyed: destroying
//    the world clears them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"

namespace br::test {

// One recorded call into an outside service, with the game time it was made at.
struct Call {
    std::string sink, name;
    nlohmann::json params;
    double time = 0;
};

// Puts the game's process-wide values (remote switches, advert and reward flags) back to what a
// fresh run starts with.
void ResetGameStatics();

class GameTest : public ::testing::Test {
protected:
    // A world on the assets in `assetsDir` (the game's own by default).
    explicit GameTest(std::string assetsDir = BLADERAIL_ASSETS_DIR);
    ~GameTest() override;

    // Replaces the world with a fresh one on the same assets (for cases in a table).
    void NewWorld();
    // Starts over for the next case of a table as a new test would: a fresh saved-data folder and
    // store, the game's values at their start, fresh stand-ins, no recorded calls or log lines and
    // a fresh world. A derived fixture's SetUp builds its scene again after it.
    void StartOver();
    // The deployment settings of assets/settings.json, and the stand-ins on the game clock with
    // their scenario defaults (adverts load in 0.5 s and close by themselves after 1 s).
    void UseScenarioServices();
    // Changes the stand-ins' behaviour (a scenario "services" block); fails the test on a fault.
    void Behave(const nlohmann::json& block);

    void Frames(int n, float dt = 1 / 60.f);
    // Runs frames of `dt` until that much game time has passed.
    void Run(double seconds, float dt = 1 / 60.f);
    // Runs frames until `done` holds or `seconds` of real time have passed; false on the timeout.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5);

    // The recorded calls of a sink, "name" each; "sink:name" for every sink when `sink` is empty.
    std::vector<std::string> Names(const std::string& sink = "") const;
    int Count(const std::string& sink, const std::string& name) const;
    // The last call of that sink and name; fails the test when there is none.
    const Call& Last(const std::string& sink, const std::string& name) const;
    std::vector<double> Times(const std::string& sink, const std::string& name) const;
    // Log lines containing `text`.
    int Logged(const std::string& text) const;

    // The fresh saved-data folder (removed after the test) and the store open on it.
    std::unique_ptr<TempDir> folder = std::make_unique<TempDir>("game");
    std::filesystem::path dir = folder->path();
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<World> world;
    // Every outside-service call since the fixture began, in order.
    std::vector<Call> calls;
    // Every log line since the fixture began.
    LogCapture log;

    // Closes the store and opens it again on the same folder, as a restart of the game does
    // (`store` is null when it cannot be opened).
    void ReopenStore();

private:
    void OpenStore();
    void LetGoOfTheWorld();

    std::string assetsDir_;
    KeyValueStore* previousStore_ = nullptr;
    int sub_ = 0;
};

} // namespace br::test
