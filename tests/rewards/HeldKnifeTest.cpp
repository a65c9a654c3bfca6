// The knife models in the hand: the held knife, the bonus bomb of the level, and a knife leaving
// the hand.
#include "RewardsFixture.h"
#include "core/GameManager.h"
#include "platform/store/PlayerPrefs.h"
#include "rewards/PlayerCurrentWeapon.h"

namespace br::test {
namespace {

// Builds a hand with twelve hidden knife models, whose places in `knifes` are the numbers that
// Shown() returns. A test sets the saved level, the saved knife and the bomb flag, then compares
// which models are on.
class HeldKnife : public RewardsTest {
protected:
    HeldKnife() {
        gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
        gm->SetEnabled(false); // only its isbomnlevel is needed here
        GameObject* hand = world->CreateObject("Hand");
        // The hand is inactive before the weapon component is added, so enabling it stays a step
        // the test takes itself; the second test uses that step to show the held knife.
        hand->SetActive(false);
        weapon = hand->AddComponent<PlayerCurrentWeapon>();
        for (int k = 0; k < 12; ++k) {
            GameObject* m = world->CreateObject("Knife" + std::to_string(k), &hand->transform());
            m->SetActive(false);
            weapon->knifes.emplace_back(m);
        }
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (int k = 0; k < 12; ++k)
            if (weapon->knifes[static_cast<size_t>(k)]->activeSelf()) out.push_back(k);
        return out;
    }
    GameManager* gm = nullptr;
    PlayerCurrentWeapon* weapon = nullptr;
};

TEST_F(HeldKnife, BonusLevelsShowTheirBombOnlyOnceTheBombIsTaken) {
    struct Case {
        int level;
        bool bomb;
        std::vector<int> shown;
    };
    // Bonus levels come every third level from 2, and their bombs go round models 9, 10 and 11:
    // level 2 gives 9, 5 gives 10, 8 gives 11, and 11 is back at 9. Level 6 is no bonus level, so
    // even with the flag set it shows saved knife 4, as does level 5 without the flag.
    const std::vector<Case> cases = {{5, true, {10}}, {6, true, {4}},  {5, false, {4}},  {2, true, {9}},
                                     {8, true, {11}}, {11, true, {9}}, {14, true, {10}}, {17, true, {11}}};
    PlayerPrefs::SetInt("currentknife", 4);
    for (const Case& c : cases) {
        // Clears what the last case left on, so Shown() reports only this call's work.
        for (auto& m : weapon->knifes)
            m->SetActive(false);
        PlayerPrefs::SetInt("level", c.level);
        gm->isbomnlevel = c.bomb;
        weapon->ActivateLastUnlockedWeapon();
        EXPECT_EQ(Shown(), c.shown) << "level " << c.level << (c.bomb ? " with" : " without") << " the bomb";
    }
}

TEST_F(HeldKnife, AThrowHidesTheHeldKnifeButNotTheBombAndABrokenSaveHoldsKnifeZero) {
    PlayerPrefs::SetInt("currentknife", 3);
    weapon->gameObject().SetActive(true); // enabling shows the held knife
    EXPECT_EQ(Shown(), std::vector<int>{3});
    weapon->DeActiveCurrentKnife();
    EXPECT_TRUE(Shown().empty());

    PlayerPrefs::SetInt("level", 5);
    gm->isbomnlevel = true;
    weapon->ActivateLastUnlockedWeapon();
    weapon->DeActiveCurrentKnife();
    EXPECT_EQ(Shown(), std::vector<int>{10});

    gm->isbomnlevel = false;
    weapon->knifes[10]->SetActive(false);
    // There are twelve models, so 40 is out of range and must fall back to model 0 instead of
    // indexing past the end.
    PlayerPrefs::SetInt("currentknife", 40);
    weapon->ActivateLastUnlockedWeapon();
    EXPECT_EQ(Shown(), std::vector<int>{0}) << "as the thrown knife does";
}

} // namespace
} // namespace br::test
