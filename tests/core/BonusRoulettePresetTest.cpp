// On a bonus level the play-scene manager presets the roulette's slot two seconds after the start.
#include "SpineFixture.h"
#include "core/GameManager.h"
#include "core/PrefManager.h"
#include "rewards/RandomWeaponSelector.h"

namespace br::test {
namespace {

class BonusRoulettePreset : public SpineTest {};

TEST_F(BonusRoulettePreset, TheSlotIsSetTwoSecondsAfterTheStart) {
    PrefManager::SetLevel(5); // a bonus level: slot 1
    RandomWeaponSelector* roulette = world->CreateObject("Roulette")->AddComponent<RandomWeaponSelector>();
    roulette->currentIndex = -1;
    world->CreateObject("GameManager")->AddComponent<GameManager>();
    Frames(1);  // both start; the preset waits from here
    Frames(90); // 1.5 s
    EXPECT_EQ(roulette->currentIndex, -1) << "not yet after 1.5 s";
    Frames(40); // 2.17 s
    EXPECT_EQ(roulette->currentIndex, 1);
}

} // namespace
} // namespace br::test
