#pragma once
// The reward panels on the real templates in a headless world: saved data in a temporary folder,
// the service stand-ins on the game clock (adverts load in 0.5 s and close by themselves after
// 1 s, reward first), every service call and log line recorded, a toast and a sound catalogue
// that name every sound they are asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"

namespace br::test {

class RewardsTest : public ::testing::Test {
protected:
    RewardsTest();
    ~RewardsTest() override;

    // Runs frames of `dt` until that much game time has passed.
    void Run(double seconds, float dt = 1 / 60.f);
    void Frames(int n, float dt = 1 / 60.f);
    // Presses, then one frame later releases, the pointer at the widget's centre (when it is on
    // screen); true when the tap reached it as a button that takes taps.
    bool Tap(GameObject& widget);
    bool Tap(Component& widget) { return Tap(widget.gameObject()); }
    // A copy of assets/templates/NAME.json on the interface canvas.
    GameObject* Place(const std::string& templateName);
    // The descendant at that path of names below `root`; fails the test when there is none.
    GameObject& At(GameObject& root, const std::string& path);
    // Starts the ad manager with adverts switched on and waits for its first loads.
    void StartAdverts();
    // Starts the cloud analytics caller, so cloud events are recorded.
    void StartAnalytics();
    // Changes the stand-ins' behaviour (a scenario "services" block).
    void Behave(const nlohmann::json& block);
    // Builds the scene's copy of the level manager (so isbomnlevel and the bonus panel work).
    void StartLevelManager();

    int Count(const std::string& sink, const std::string& name) const;
    // Log lines containing `text`.
    int Logged(const std::string& text) const;
    // The toast's text, or "" while no toast shows.
    std::string Toast() const;
    // True once a load of "GamePlay" was asked for (the world stays on its test scene).
    bool ReloadAsked() const { return loadsAsked_ > 0; }

    std::filesystem::path dir;
    std::unique_ptr<KeyValueStore> store;
    World world;
    GameObject* canvas = nullptr;
    LogCapture log;

    struct Call {
        std::string sink, name;
        nlohmann::json params;
    };
    std::vector<Call> calls;

private:
    int sub_ = 0;
    int loadsAsked_ = 0;
};

} // namespace br::test
