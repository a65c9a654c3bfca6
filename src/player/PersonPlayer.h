#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "player/PersonChoice.h"
#include "player/PersonRhythm.h"
#include "player/PersonSight.h"
#include "player/PersonTuning.h"

namespace br {

class World;

// The autoplayer's person style in a level: it looks at the screen a few times a second, and taps
// at its own rhythm at what it chose, breaking the rhythm only for a bullet it has reacted to.
class PersonPlayer {
public:
    using TapFn = std::function<void(glm::vec2)>;
    // `blocked(screen)`: a button is there.
    PersonPlayer(World& world, uint32_t seed, TapFn tap, std::function<bool(glm::vec2)> blocked);

    // A level starts: the first tap comes after a look at the scene.
    void StartLevel(double now);
    // Call before each frame of play; true when a throw was tapped.
    bool Step(double now);

    // What its throws went at in the level so far (for the report only):
    // {"head", "body", "bullet", "barrel", "lock", "miss"} - a miss is a tap whose first thing
    // under the finger was the ground, scenery or nothing - and the enemy aims,
    // {"aimedHead", "aimedBody"}.
    const nlohmann::json& throws() const { return throws_; }

private:
    void Count();

    World& world_;
    PersonTuning tuning_;
    PersonRhythm rhythm_;
    PersonSight sight_;
    PersonChoice choice_;
    TapFn tap_;
    double nextLook_ = 0;
    double nextTap_ = 0;
    double lastTap_ = -1e9;
    glm::vec2 lastPoint_{0};
    nlohmann::json throws_;
};

} // namespace br
