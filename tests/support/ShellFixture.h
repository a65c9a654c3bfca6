#pragma once
// Saved data in a temporary folder, the game's types registered, outside-service calls recorded
// as "sink:name", and helpers to tap widgets through the real pointer path.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"

namespace br::test {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Frames(int n, float dt = 1 / 60.f);
    // Runs frames until `seconds` of game time have passed.
    void Wait(float seconds);
    // Presses, then one frame later releases, the pointer at the widget's centre.
    void Tap(GameObject& widget);
    // A copy of assets/templates/NAME.json in the scene; fails the test when it does not load.
    GameObject* Place(const std::string& templateName);
    // A clip that plays for `seconds` (nothing is heard headless; only its length matters).
    static ClipPtr Clip(const std::string& name, float seconds = 5);
    // The first object named `name` at or below `root`.
    static GameObject* Find(GameObject& root, const std::string& name);

    std::filesystem::path dir;
    std::unique_ptr<KeyValueStore> store;
    KeyValueStore* previous = nullptr;
    std::unique_ptr<World> world;
    std::vector<std::string> calls;
    int sub = 0;
};

} // namespace br::test
