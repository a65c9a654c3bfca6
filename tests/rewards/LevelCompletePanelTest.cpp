// The level-complete payout on its real template: the needle's bands, the decline and the claim,
// the counting cash and the rate-us offer.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "RewardsFixture.h"
#include "core/PrefManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WidgetQueries.h"
#include "rewards/LevelCompletePanel.h"
#include "rewards/WinRewardController.h"
#include "telemetry/Firebasecall.h"
#include "ui/UIManager.h"

namespace br::test {
namespace {

// Places the real panel with a wallet of 50 and opens it in one of two ways: Open holds the needle
// at a chosen angle for tests that need a known multiplier, OpenSwinging leaves it moving for the
// test of the tap's timing.
class Payout : public RewardsTest {
protected:
    // The play scene's cash bar, which the panel takes over when it opens.
    void MakeCashBar() {
        cashBar = world->CreateObject("CashBar", &canvas->transform());
        auto* rt = cashBar->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = {300, 100};
        cashText = cashBar->AddComponent<Text>();
        cashText->raycastTarget = false;
    }
    // The panel opened by a won level, its needle held still at `angle` degrees.
    LevelCompletePanel& Open(float angle = 0) {
        PlacePanel();
        // Both needle components are off before the panel is shown; left on, they would keep
        // turning the needle away from the angle set by Point.
        panel->Neddle->SetEnabled(false);
        panel->Neddle1->SetEnabled(false);
        Point(angle);
        return Show();
    }
    // The same with the needle swinging as in play.
    LevelCompletePanel& OpenSwinging() {
        PlacePanel();
        return Show();
    }
    void PlacePanel() {
        MakeCashBar();
        root = RewardsTest::Place("panel_level_complete");
        panel = root->GetComponent<LevelCompletePanel>();
        // The cash bar is handed over before Show activates the panel, because opening moves the
        // bar onto the panel and writes its text.
        panel->cashBar = cashBar;
        panel->CashBarText = cashText;
    }
    LevelCompletePanel& Show() {
        root->SetActive(true);
        Run(0.25); // it starts: the base reward is set and shown
        return *panel;
    }
    // This is the z part of the quaternion, the sine of half the angle, and not degrees. The bands
    // are measured in it: 40 degrees reads as sin 20 = 0.342.
    float NeedleZ() { return panel->NeddleTransforms->transform().localRotation().z; }
    void Point(float angle) {
        panel->NeddleTransforms->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
    }
    bool Interactable(const Ref<GameObject>& o) { return o->GetComponent<Button>()->interactable; }
    int Cash() { return PrefManager::GetCash(); }

    GameObject* cashBar = nullptr;
    Text* cashText = nullptr;
    GameObject* root = nullptr;
    LevelCompletePanel* panel = nullptr;
};

TEST(NeedleBands, FiveThreeOrTwoByTheReadingWithStrictBoundsInDoublePrecision) {
    struct Case {
        float z;
        int multiplier;
    };
    // Between -0.2 and 0.17 pays 5, from there out to -0.59 and 0.58 pays 3, beyond that 2. Each
    // bound is tried with the nearest float and its neighbour. Precision matters at 0.58: the
    // float lies just below the double and pays 3, while against a float bound it would equal it,
    // fail the strict test and pay 2.
    const std::vector<Case> cases = {
        {0.0f, 5},
        {0.17f, 3}, // widened, 0.17f lies just above 0.17
        {std::nextafter(0.17f, 0.0f), 5},
        {-0.2f, 3}, // just below -0.2
        {std::nextafter(-0.2f, 0.0f), 5},
        {0.58f, 3}, // just below 0.58: still inside
        {std::nextafter(0.58f, 1.0f), 2},
        {-0.59f, 3}, // the float nearest -0.59 lies just above it
        {std::nextafter(-0.59f, -1.0f), 2},
        {0.7f, 2},
        {-0.9f, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelCompletePanel::NeedleMultiplier(c.z), c.multiplier) << c.z;
}

TEST_F(Payout, TheNeedleIsReadEveryFrameUntilAChoiceIsMade) {
    LevelCompletePanel& p = Open(0);
    EXPECT_EQ(p.levelRewardCoins, 100);
    EXPECT_EQ(p.totalCoinsText->text, "+100");
    EXPECT_EQ(cashText->text, "50");
    EXPECT_EQ(cashBar->transform().parent(), root->transform().GetChild(0))
        << "the cash bar shows on the panel";
    EXPECT_EQ(p.RewardCoins->text, "500");
    // Half of 40 degrees gives 0.342, past 0.17 but inside 0.58, so the base of 100 is tripled.
    Point(40);
    Frames(1);
    EXPECT_NEAR(p.zAngle, std::sin(glm::radians(20.0f)), 1e-6);
    EXPECT_EQ(p.RewardCoins->text, "300");
    // Half of -78 degrees gives about -0.629, beyond -0.59, so the multiplier drops to 2.
    Point(-78);
    Frames(1);
    EXPECT_EQ(p.MultiplyableCash, 200);
    ASSERT_TRUE(Tap(*p.noThanksBtn));
    // The needle goes back to the 5x band after the choice; an amount that is still 200 shows that
    // it is no longer read.
    Point(0);
    Frames(2);
    EXPECT_EQ(p.MultiplyableCash, 200) << "the reading froze with the choice";
}

TEST_F(Payout, DeclineAddsOneHundredAndMovesOnTwoSecondsLaterOnce) {
    StartAnalytics();
    LevelCompletePanel& p = Open();
    ASSERT_TRUE(Tap(*p.noThanksBtn));
    EXPECT_EQ(Cash(), 150);
    EXPECT_FALSE(Interactable(p.claimBtn));
    EXPECT_TRUE(p.CashAnim->activeSelf());
    EXPECT_EQ(Count("design", "LevelComplete_NextBtn0"), 1);
    EXPECT_EQ(Count("cloud", "Levelcomplete_nextBtn0"), 1);
    EXPECT_FALSE(Tap(*p.noThanksBtn)) << "the decline takes one tap";
    // Calls the handler directly, past the disabled button, so the handler itself has to refuse a
    // second payment and a second level step.
    p.NoRewardMultiply(); // a second press, however it comes
    EXPECT_EQ(Cash(), 150);
    // 1.8 s and then 1.8 + 0.3 = 2.1 s bracket the two-second wait. Neither the level nor the
    // reload may come early.
    Run(1.8);
    EXPECT_EQ(PrefManager::GetLevel(), 0);
    EXPECT_FALSE(ReloadAsked());
    Run(0.3);
    EXPECT_EQ(PrefManager::GetLevel(), 1) << "raised once";
    EXPECT_TRUE(ReloadAsked());
    EXPECT_EQ(Cash(), 150);
    EXPECT_EQ(Logged("LevelComplete interstitial skipped: no ad manager"), 1);
}

TEST_F(Payout, AFullProgressBarOpensTheRewardPanelInsteadOfTheNextLevel) {
    // Stored before the panel opens, because opening is what brings the bar to full and sets
    // FillComplete.
    PlayerPrefs::SetFloat("FillPer", 7.5f);
    LevelCompletePanel& p = Open();
    auto* reward = root->GetComponentInChildren<WinRewardController>();
    ASSERT_TRUE(reward);
    EXPECT_TRUE(WinRewardController::FillComplete);
    ASSERT_TRUE(Tap(*p.noThanksBtn));
    Run(2.1);
    EXPECT_EQ(PrefManager::GetLevel(), 1);
    EXPECT_TRUE(reward->RewardPanel->activeInHierarchy());
    EXPECT_FALSE(reward->effect->activeSelf());
    EXPECT_FALSE(ReloadAsked()) << "the reward panel loads the next level itself";
}

TEST_F(Payout, ClaimAddsOnlyTheMultipliedAmountAndTheDeclineStillMovesOn) {
    LevelCompletePanel& p = Open(0);
    // No adverts are running yet, so the claim fails with a toast and must lock nothing: the
    // needle goes on and the button can be tapped again.
    ASSERT_TRUE(Tap(*p.claimBtn));
    EXPECT_EQ(Toast(), "Ad not Available");
    EXPECT_TRUE(p.win) << "the needle keeps swinging";
    EXPECT_TRUE(Interactable(p.claimBtn));

    Run(2);
    StartAdverts();
    ASSERT_TRUE(Tap(*p.claimBtn));
    EXPECT_EQ(Cash(), 50) << "paid with the reward, not at the tap";
    Run(1.1);
    // The wallet of 50 plus 5 x 100. The claim does not include the plain 100, which the later
    // decline still adds, making 650.
    EXPECT_EQ(Cash(), 550);
    EXPECT_FALSE(p.win);
    EXPECT_FALSE(p.Neddle->enabled());
    EXPECT_FALSE(p.Pin->enabled());
    EXPECT_FALSE(Interactable(p.claimBtn));
    EXPECT_TRUE(Interactable(p.noThanksBtn));
    EXPECT_EQ(PrefManager::GetLevel(), 0) << "the claim does not advance the level";
    ASSERT_TRUE(Tap(*p.noThanksBtn));
    EXPECT_EQ(Cash(), 650);
    Run(2.1);
    EXPECT_EQ(PrefManager::GetLevel(), 1);
}

// 40 taps over one whole swing of the needle (1.6 s), 0.04 s apart, the bands' edges among them,
// each with a rewarded advert that runs 30 s: the needle stands still behind the advert, and the
// payout is the multiplier of the needle (and the amount) on screen when the tap came.
TEST_F(Payout, ATapPaysTheMultiplierOnScreenAtTheTapWhileTheNeedleStandsBehindTheAdvert) {
    StartAdverts();
    Behave({{"mediation", {{"watchSeconds", 30}}}});
    int matched = 0, stood = 0, fives = 0;
    for (int i = 0; i < 40; ++i) {
        LevelCompletePanel& p = OpenSwinging();
        // Each pass taps 0.04 s later in the swing, from 0 up to 39 x 0.04 = 1.56 s, so together
        // the taps cover the whole 1.6 s.
        Run(0.04 * i);
        GameObject& claim = *p.claimBtn;
        glm::vec2 at = ProbeWidget(*world, claim).centre;
        // Press and release are separate, with a frame between them, so the needle and the amount
        // can be read as last drawn before the finger lifts.
        world->input().Press(at);
        Frames(1);
        // What the player sees as the finger lifts: the needle and the amount drawn last.
        int shown = LevelCompletePanel::NeedleMultiplier(NeedleZ());
        EXPECT_EQ(p.RewardCoins->text, std::to_string(100 * shown))
            << "tap " << i << ": amount and needle agree";
        float z = NeedleZ();
        int cash = Cash();
        world->input().Release(at);
        Frames(1);
        // 290 x 0.1 = 29 s, short of the advert's 30, so the needle is compared while the advert
        // still covers the panel.
        Frames(290, 0.1f); // 29 s behind the advert, in longer frames
        stood += NeedleZ() == z;
        // Waits up to 3 s for the payment and stops at the first change of the wallet. If none
        // comes, `paid` is 0 and the comparison fails.
        for (int f = 0; f < 60 * 3 && Cash() == cash; ++f)
            Frames(1);
        // The wallet keeps growing from tap to tap, so the multiplier is taken from the
        // difference: 500 more means 5.
        int paid = (Cash() - cash) / 100;
        matched += paid == shown;
        fives += shown == 5;
        EXPECT_EQ(paid, shown) << "tap " << i << " at z = " << z;
        // Every pass places a new panel and a new cash bar, so the old pair has to go first.
        world->Destroy(root);
        world->Destroy(cashBar);
        Run(1); // the next rewarded advert loads
    }
    std::printf("payout matched the needle on %d of 40 taps (%d at 5x); the needle stood still on %d\n",
                matched, fives, stood);
    EXPECT_EQ(stood, 40);
    // Guards the test itself: if hardly any tap fell in the narrow 5x band, the matches would say
    // little about it.
    EXPECT_GT(fives, 3);
}

TEST_F(Payout, TheWalletLabelCountsFromTheOldTotalAndEndsOnTheStoredWallet) {
    for (bool claim : {false, true}) {
        SCOPED_TRACE(claim ? "claim" : "decline");
        // Both passes start from 50, whatever the pass before has paid.
        PlayerPrefs::SetInt("cash", 50);
        LevelCompletePanel& p = Open(0);
        if (claim) {
            StartAdverts();
            ASSERT_TRUE(Tap(*p.claimBtn));
        } else {
            ASSERT_TRUE(Tap(*p.noThanksBtn));
        }
        int lowest = 1 << 30;
        for (int i = 0; i < 60 * 3.5; ++i) { // the advert, then both counters to their end
            world->Frame(1 / 60.f);
            // An empty label is skipped because std::stoi throws when there is no number to read.
            if (!cashText->text.empty()) lowest = std::min(lowest, std::stoi(cashText->text));
        }
        EXPECT_GE(lowest, 50) << "the label never shows less than the wallet held before";
        EXPECT_EQ(cashText->text, std::to_string(Cash()));
        EXPECT_EQ(Cash(), claim ? 550 : 150);
        root->SetActive(false);
    }
}

// The counter adds one unit a frame without stopping at its goal: at 120 frames a second it
// reaches about 1.5 x 120 = 180 before it is set to 100. The peak therefore depends on the frame
// rate, while the snap depends on time.
TEST_F(Payout, TheCashCounterOvershootsOneUnitAFrameThenSnapsAtOneAndAHalfSeconds) {
    PlayerPrefs::SetInt("cash", 0);
    LevelCompletePanel& p = Open();
    p.LoadGarage(); // counts from the stored cash (0) to 100
    EXPECT_FALSE(Interactable(p.claimBtn));
    EXPECT_FALSE(Interactable(p.noThanksBtn));
    EXPECT_TRUE(p.coinsAnimations1->activeSelf());
    int highest = 0;
    double snapped = -1, start = world->time().time;
    while (world->time().time - start < 2 && snapped < 0) {
        world->Frame(1 / 120.f);
        int shown = std::stoi(cashText->text);
        // The label also passes 100 on its way up. Asking for an earlier value above 100 tells the
        // snap back from that first pass.
        if (shown == 100 && highest > 100) snapped = world->time().time - start;
        highest = std::max(highest, shown);
    }
    EXPECT_NEAR(highest, 180, 2);
    // The tolerance is 0.0125 s, one and a half of these frames.
    EXPECT_NEAR(snapped, 1.5, 1.5 / 120);
    EXPECT_EQ(cashText->text, "100");
    EXPECT_EQ(Cash(), 0) << "nothing is stored";
    EXPECT_FALSE(ReloadAsked());
}

TEST_F(Payout, TheRateUsPanelOpensOnTheRemoteLevelUntilTheRatingIsAnswered) {
    GameObject* uiObj = world->CreateObject("UIManager");
    auto* ui = uiObj->AddComponent<UIManager>();
    struct Case {
        double rateLevel;
        int level, rated;
        bool opens;
    };
    // The panel opens only when the level equals the remote value and no rating is stored. Level 2
    // stays closed for 3.0, and also for 2.5, so the remote value is not cut down to a whole
    // number before it is compared.
    const std::vector<Case> cases = {
        {0.0, 0, 0, true}, {0.0, 0, 1, false}, {3.0, 3, 0, true}, {3.0, 2, 0, false}, {2.5, 2, 0, false}};
    for (const Case& c : cases) {
        GameObject* rate = world->CreateObject("RateUs");
        // Each case gets its own closed panel, so one opened by an earlier case cannot count for
        // this one.
        rate->SetActive(false);
        ui->Rate_Us_Panel = rate;
        Firebasecall::rateUs_value = c.rateLevel;
        PlayerPrefs::SetInt("level", c.level);
        PlayerPrefs::SetInt("RateUs", c.rated);
        Open();
        EXPECT_EQ(rate->activeSelf(), c.opens)
            << c.rateLevel << " at level " << c.level << " rated " << c.rated;
        world->Destroy(root);
        Frames(1);
    }
}

} // namespace
} // namespace br::test
