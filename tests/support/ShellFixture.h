#pragma once
// The base world with no browser and no daily-reward calendar installed, and helpers to tap
// widgets through the real pointer path.
#include "GameFixture.h"
#include "platform/audio/AudioClip.h"

namespace br::test {

class ShellTest : public GameTest {
protected:
    void SetUp() override;

    // Presses, then one frame later releases, the pointer at the widget's centre.
    void Tap(GameObject& widget);
    // A copy of assets/templates/NAME.json in the scene; fails the test when it does not load.
    GameObject* Place(const std::string& templateName);
    // A clip that plays for `seconds` (nothing is heard headless; only its length matters).
    static ClipPtr Clip(const std::string& name, float seconds = 5);
    // The first object named `name` at or below `root`.
    static GameObject* Find(GameObject& root, const std::string& name);
};

} // namespace br::test
