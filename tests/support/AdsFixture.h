#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/ServiceEventLog.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"

namespace br::test {

// One recorded call into an outside service, with the game time it was made at.
struct Call {
    std::string sink, name;
    nlohmann::json params;
    double time;
};

// A headless world on the real assets and settings, a fresh saved-data store, fresh service
// stand-ins on the game clock (scenario defaults, changed with Services()), the remote switches
// at their starting values, and every service call and log line recorded.
class AdsTest : public ::testing::Test {
protected:
    AdsTest();
    ~AdsTest() override;

    // Changes the stand-ins' behaviour (a scenario "services" block); fails the test on a fault.
    void Behave(const nlohmann::json& block);
    // Runs frames of 1/60 s until that much game time has passed.
    void Run(double seconds);
    void Frames(int n);
    // Runs frames until `done` holds or `seconds` of real time have passed; false on the timeout.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5);

    // A root object with that component.
    template <class T> T* Make(const std::string& name) {
        return world.CreateObject(name)->AddComponent<T>();
    }

    // The recorded calls of a sink, "name" each; "sink:name" for every sink when `sink` is empty.
    std::vector<std::string> Names(const std::string& sink = "") const;
    int Count(const std::string& sink, const std::string& name) const;
    // The last call of that sink and name; fails the test when there is none.
    const Call& Last(const std::string& sink, const std::string& name) const;
    std::vector<double> Times(const std::string& sink, const std::string& name) const;
    bool Logged(const std::string& text) const;
    void Clear() { calls.clear(); }

    std::filesystem::path dir;
    std::unique_ptr<KeyValueStore> store;
    World world;
    std::vector<Call> calls;
    LogCapture log;

private:
    int sub_ = 0;
};

} // namespace br::test
