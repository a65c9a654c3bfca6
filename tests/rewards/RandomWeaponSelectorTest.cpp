// The bonus roulette on its real template, opened by the level manager at a bonus level: where
// the highlight lands, the free spin of a run, the paid spin, the decline, and the bomb in hand.
#include "rewards/RandomWeaponSelector.h"
#include "RewardsFixture.h"
#include "core/GameManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "rewards/PlayerCurrentWeapon.h"
#include "ui/UIManager.h"

namespace br::test {
namespace {

// Plays the bonus roulette in a simulated world and reads its state back from the scene. Level
// builds that scene in a fixed order: saved values, a hand with twelve models, the panel, the UI
// manager holding it, then the level manager, which opens it. Tests tap or call the panel, advance
// time with Run or Spin, and compare the lit slot, the marked slot and the model in hand. The
// static counter val outlives a panel, so tests that need another free spin set it back to 0.
class Roulette : public RewardsTest {
protected:
    // A bonus level started by the level manager; 2 s later it has preset the start position.
    RandomWeaponSelector& Level(int level) {
        // The stored level decides the bonus bomb (2 gives 9, 5 gives 10), and knife 3 is what the
        // hand holds until a spin ends.
        PlayerPrefs::SetInt("level", level);
        PlayerPrefs::SetInt("currentknife", 3);
        StartAnalytics();
        GameObject* hand = world->CreateObject("Hand");
        // The hand stays inactive until its list holds all twelve models, so the component does
        // not wake to an empty list.
        hand->SetActive(false);
        weapon = hand->AddComponent<PlayerCurrentWeapon>();
        for (int k = 0; k < 12; ++k) {
            GameObject* m = world->CreateObject("Knife" + std::to_string(k), &hand->transform());
            m->SetActive(false);
            weapon->knifes.emplace_back(m);
        }
        hand->SetActive(true);
        panel = Place("panel_bonus_roulette");
        world->CreateObject("UIManager")->AddComponent<UIManager>()->Bonus_Weapon_Panel = panel;
        StartLevelManager();
        Run(2.05);
        return *panel->GetComponent<RandomWeaponSelector>();
    }
    // A slot is lit when the Image on its first child is enabled. Indices come out in ascending
    // order, so the wrap in a row of three reads as {0, 2}.
    std::vector<size_t> Highlighted(RandomWeaponSelector& r) const {
        std::vector<size_t> out;
        for (size_t i = 0; i < r.weaponButtons.size(); ++i)
            if (r.weaponButtons[i]->transform().GetChild(0)->gameObject().GetComponent<Image>()->enabled())
                out.push_back(i);
        return out;
    }
    // The check mark is the second child, switched by its active flag and not by an Image.
    std::vector<size_t> Chosen(RandomWeaponSelector& r) const {
        std::vector<size_t> out;
        for (size_t i = 0; i < r.weaponButtons.size(); ++i)
            if (r.weaponButtons[i]->transform().GetChild(1)->gameObject().activeSelf()) out.push_back(i);
        return out;
    }
    bool HandShows(int k) const { return weapon->knifes[static_cast<size_t>(k)]->activeSelf(); }
    // Runs a spin to its end, checking every frame that at most the wrap shows two highlights.
    void Spin(RandomWeaponSelector& r, double seconds = 2.2) {
        double end = world->time().time + seconds;
        while (world->time().time < end) {
            world->Frame(1 / 60.f);
            std::vector<size_t> lit = Highlighted(r);
            EXPECT_LE(lit.size(), 2u);
            if (lit.size() == 2) {
                EXPECT_EQ(lit, (std::vector<size_t>{0, r.weaponButtons.size() - 1}))
                    << "only the wrap shows two";
            }
        }
    }

    GameObject* panel = nullptr;
    PlayerCurrentWeapon* weapon = nullptr;
};

TEST_F(Roulette, TheFreeSpinLandsTwentyStepsOnAndThePanelClosesWithTheLevelsBomb) {
    RandomWeaponSelector& r = Level(5);
    ASSERT_TRUE(panel->activeSelf()) << "the level manager opens it";
    EXPECT_EQ(r.currentIndex, 1) << "preset for stored level 5";
    EXPECT_FALSE(r.AdText->activeSelf());
    EXPECT_TRUE(HandShows(3));
    ASSERT_TRUE(Tap(*r.claimBtn));
    EXPECT_EQ(RandomWeaponSelector::val, 1);
    EXPECT_TRUE(GameManager::Instance->isbomnlevel);
    EXPECT_FALSE(r.claimBtn->interactable);
    EXPECT_FALSE(r.nothanksBtn->interactable);
    EXPECT_EQ(Count("mediation", "show_rewarded"), 0) << "the first spin of a run is free";
    EXPECT_EQ(Count("design", "S_power_GetIt_clicked_5"), 1);
    EXPECT_EQ(Count("cloud", "S_power_GetIt_clicked_5"), 1);
    // Timeline from the tap: no mark at 1.8 s, landed by 2.2 s, panel still open at about 4.4 s
    // and closed by about 4.8 s.
    Run(1.8);
    EXPECT_TRUE(Chosen(r).empty()) << "still running";
    Spin(r, 0.4);
    EXPECT_EQ(r.currentIndex, 0) << "(1 + 20) mod 3";
    EXPECT_EQ(Highlighted(r), std::vector<size_t>{0});
    EXPECT_EQ(Chosen(r), std::vector<size_t>{0});
    EXPECT_TRUE(HandShows(10)) << "stored level 5 holds bomb 10 wherever the highlight stops";
    EXPECT_FALSE(HandShows(3));
    Run(2.2);
    EXPECT_TRUE(panel->activeSelf());
    Run(0.4);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Roulette, TheCheckMarkLandsOnThePictureOfTheBombReceived) {
    for (int level : {2, 5, 8, 11, 14, 17}) {
        SCOPED_TRACE("stored level " + std::to_string(level));
        // The previous spin left val at 1; without the reset the second level would ask for an
        // advert instead of spinning.
        RandomWeaponSelector::val = 0;
        RandomWeaponSelector& r = Level(level);
        ASSERT_TRUE(Tap(*r.claimBtn));
        Spin(r);
        std::vector<size_t> chosen = Chosen(r);
        ASSERT_EQ(chosen.size(), 1u);
        int bomb = PlayerCurrentWeapon::BonusWeaponModel(level);
        EXPECT_TRUE(HandShows(bomb));
        GameObject& slot = r.weaponButtons[chosen[0]]->gameObject();
        bool shown = false;
        for (Image* img : slot.GetComponentsInChildren<Image>(true))
            if (img->sprite && img->sprite->name == "model/knife_" + std::to_string(bomb)) shown = true;
        EXPECT_TRUE(shown) << "the marked slot shows bomb " << bomb;
        world->Destroy(panel);
        world->Destroy(&weapon->gameObject());
        Run(0.1);
    }
}

TEST_F(Roulette, TheLandingIsTheStartPlusTwentyModuloTheRow) {
    RandomWeaponSelector& r = Level(2);
    // 22 mod 3 is 1, 21 mod 3 is 0 and 20 mod 3 is 2, so the three starts reach each slot once
    // while level 2 keeps the bomb at 9.
    const std::pair<int, int> cases[] = {{2, 1}, {1, 0}, {0, 2}};
    for (auto [start, landing] : cases) {
        RandomWeaponSelector::val = 0;
        panel->SetActive(false); // a fresh opening: the last spin's close is dropped
        panel->SetActive(true);
        // The previous spin left the button off. The start index is set after reopening, so the
        // opening cannot overwrite it before the spin.
        r.claimBtn->interactable = true;
        r.currentIndex = start;
        r.OnRandomSelectButtonPressed();
        Spin(r);
        EXPECT_EQ(Chosen(r), std::vector<size_t>{static_cast<size_t>(landing)}) << "from " << start;
        EXPECT_TRUE(HandShows(9));
    }
}

TEST_F(Roulette, AfterTheFreeSpinTheGetButtonAsksForAnAdvert) {
    RandomWeaponSelector& r = Level(2);
    r.Nothanks();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(GameManager::Instance->isbomnlevel);
    EXPECT_TRUE(HandShows(3));
    EXPECT_EQ(RandomWeaponSelector::val, 1) << "declining uses the free spin up";
    EXPECT_EQ(Count("design", "S_power_NoThanks_clicked_2"), 1);
    EXPECT_EQ(Count("cloud", "S_power_NoThanks_clicked_2"), 1);

    // val is still 1 from declining, so this opening shows the advert text and the button no
    // longer spins at once.
    panel->SetActive(true); // the next bonus level of the run
    EXPECT_TRUE(r.AdText->activeSelf());
    ASSERT_TRUE(Tap(*r.claimBtn));
    Run(0.5);
    EXPECT_TRUE(Highlighted(r).empty()) << "no advert ready: nothing happens";
    EXPECT_TRUE(r.claimBtn->interactable);
    EXPECT_EQ(Toast(), "");
    EXPECT_EQ(Count("design", "S_power_GetIt_clicked_2"), 1);

    StartAdverts();
    ASSERT_TRUE(Tap(*r.claimBtn));
    EXPECT_EQ(Count("mediation", "show_rewarded"), 1);
    EXPECT_TRUE(r.claimBtn->interactable) << "the spin waits for the reward";
    // The reward arrives within 1.1 s, and only then does the spin switch the button off and set
    // the bomb flag.
    Run(1.1);
    EXPECT_FALSE(r.claimBtn->interactable);
    EXPECT_TRUE(GameManager::Instance->isbomnlevel);
    Spin(r);
    EXPECT_EQ(Chosen(r).size(), 1u);
    EXPECT_TRUE(HandShows(9));
}

} // namespace
} // namespace br::test
