#pragma once
// The reward panels on the real templates in a headless world: saved data in a temporary folder,
// the service stand-ins on the game clock (adverts load in 0.5 s and close by themselves after
// 1 s, reward first), every service call and log line recorded, a toast and a sound catalogue
// that name every sound they are asked for.
#include "GameFixture.h"

namespace br::test {

class RewardsTest : public GameTest {
protected:
    RewardsTest();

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
    // Builds the scene's copy of the level manager (so isbomnlevel and the bonus panel work).
    void StartLevelManager();

    // The toast's text, or "" while no toast shows.
    std::string Toast() const;
    // True once a load of "GamePlay" was asked for (the world stays on its test scene).
    bool ReloadAsked() const { return loadsAsked_ > 0; }

    GameObject* canvas = nullptr;

private:
    int loadsAsked_ = 0;
};

} // namespace br::test
