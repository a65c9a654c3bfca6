#pragma once
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class Graphic;

// How a level went, as its stars weigh it: knives thrown, knives that struck no target, and
// head hits that did damage.
struct LevelRecord {
    // Knives thrown in the level.
    int thrown = 0;
    // Knives that struck no target.
    int missed = 0;
    // Head hits that did damage.
    int headHits = 0;
};

// The win panel's stars: how many are earned follows how the level went (knives that missed
// every target, head shots), and the earned ones pop in one by one on wall-clock time while the
// others stay as dim outlines. Presentation only: no reward depends on the count.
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
    // Three stars with no miss; two with at most this share of the knives missed (and never
    // fewer than twoStarMisses allowed); else one.
    float twoStarMissShare = 0.25f;
    // The misses two stars always allow, whatever the share.
    int twoStarMisses = 1;
    // A sharp shooter's star: at least headShotsAtLeast head hits, making at least this share of
    // the knives thrown, earn one star more (three at most), so head shots make up for a miss.
    float headShotShare = 0.5f;
    // The fewest head hits that earn the sharp shooter's star.
    int headShotsAtLeast = 2;

    // Data: the fields above.
    static void Register(TypeBuilder<LevelStars>& t);
    // Counts the stars and starts the pops.
    void OnEnable() override;
    // Pops the earned stars in, one after another, on wall-clock time.
    void Update() override;

    // Stars for a level that went as `r` says, by the thresholds above.
    int Earned(const LevelRecord& r) const;
    // Stars earned by the level being shown.
    int earned() const { return earned_; }

private:
    std::vector<Color> full_;
    int earned_ = 3;
    float elapsed_ = 0;
    bool popping_ = false;
};

} // namespace br
