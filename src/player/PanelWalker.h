#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"

namespace br {

class GameObject;
class World;

// What the autoplayer does between the fights, the same for every style: it answers the consent
// form, closes test adverts once they may be closed, turns down the rating dialogue and the
// rate-us stars, checks the connection again while the no-connection panel is up, declines the
// payout multiplier and the reward knife, retries a lost level and takes the free bonus weapon
// (declining it when the roulette still stands long after). It goes by what is on screen: the
// overlays and panels that are up and the buttons a tap at their centre reaches, tapped at a
// reader's pace, each button once.
class PanelWalker {
public:
    using TapFn = std::function<void(glm::vec2)>;
    PanelWalker(World& world, bool consents, TapFn tap);

    // Call before each frame; true while something modal is on screen (the level is not to be
    // played), whether or not a tap went out this frame.
    bool Step();

private:
    bool Overlays(double now);
    bool GamePanels(double now);
    // Taps the first reachable button below `root` whose name holds one of `names` (in that order
    // of preference; a leading '=' asks for the exact name) and that was not tapped lately; false
    // when there is none.
    bool TapIn(GameObject& root, const std::vector<const char*>& names, double now);
    // The panel is on screen, and has been long enough to be read.
    bool Up(GameObject* panel, double now);

    World& world_;
    bool consents_;
    TapFn tap_;
    double nextTap_ = 0;
    struct Seen {
        Ref<GameObject> panel;
        double since = 0;
    };
    std::vector<Seen> seen_;
    struct Tapped {
        Ref<GameObject> button;
        double at = 0;
    };
    std::vector<Tapped> tapped_;
    Ref<GameObject> roulette_;
    double rouletteTakenAt_ = -1;
};

} // namespace br
