#pragma once
// A play-scene fixture built in code: saved data in a temporary folder, service calls recorded.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/RegisterGame.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Runtime.h"
#include "platform/engine/ServiceEventLog.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"
#include "telemetry/Firebasecall.h"

namespace br::test {

class SpineTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppHooks hooks;
        hooks.registerTypes = RegisterGameTypes;
        RegisterAllTypes(hooks);
        dir = std::filesystem::temp_directory_path() /
              ("bladerail-spine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::string error;
        store = KeyValueStore::Open(dir, &error);
        ASSERT_TRUE(store) << error;
        previous = PlayerPrefs::Use(store.get());
        Firebasecall::ResetSwitches();
        Services::InstallStandIns();
        sub = ServiceEventLog::Recorded().Add(
            [this](const ServiceEvent& e) { calls.push_back(e.sink + ":" + e.name); });
    }
    void TearDown() override {
        ServiceEventLog::Recorded().Remove(sub);
        Firebasecall::ResetSwitches();
        world.reset();
        PlayerPrefs::Use(previous);
        store.reset();
        std::filesystem::remove_all(dir);
    }
    void Frames(int n, float dt = 1 / 60.f) {
        for (int i = 0; i < n; ++i)
            world->Frame(dt);
    }

    static inline int counter = 0;
    std::filesystem::path dir;
    std::unique_ptr<KeyValueStore> store;
    KeyValueStore* previous = nullptr;
    std::unique_ptr<World> world =
        std::make_unique<World>(std::string(BLADERAIL_TEST_DIR) + "/fixtures/assets");
    std::vector<std::string> calls;
    int sub = 0;
};

} // namespace br::test
