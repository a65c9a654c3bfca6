#pragma once
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class Graphic;

// The win panel's stars: how many are earned follows how the level went (knives that missed
// every target), and the earned ones pop in one by one on wall-clock time while the others stay
// as dim outlines. Presentation only: no reward depends on the count.
class LevelStars : public Component {
public:
    // The stars, left to right.
    std::vector<Ref<Graphic>> stars;
    // Wall seconds before the first pop.
    float firstDelay = 0.35f;
    // Wall seconds between pops.
    float interval = 0.28f;
    // Wall seconds one pop takes.
    float popTime = 0.22f;
    // Colour of a star that was not earned.
    Color emptyColor{1, 1, 1, 0.28f};

    // Data: the fields above.
    static void Register(TypeBuilder<LevelStars>& t);
    // Counts the stars and starts the pops.
    void OnEnable() override;
    // Pops the earned stars in, one after another, on wall-clock time.
    void Update() override;

    // Stars for a level with `thrown` knives of which `missed` struck no target: 3 with no miss,
    // 2 with at most a quarter missed (at least one allowed), else 1.
    static int Earned(int thrown, int missed);
    // Stars earned by the level being shown.
    int earned() const { return earned_; }

private:
    std::vector<Color> full_;
    int earned_ = 3;
    float elapsed_ = 0;
    bool popping_ = false;
};

} // namespace br
