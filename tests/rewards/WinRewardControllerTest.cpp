// The progress reward on its real template: the bar over four wins, the reward knife on offer,
// claiming and declining it, and the offer marks starting over.
#include "rewards/WinRewardController.h"
#include "RewardsFixture.h"
#include "StoreFixture.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"

namespace br::test {
namespace {

// Plays won levels against the progress reward and checks the bar, the knife on offer and what
// claiming or declining leaves in storage. Win stands for one level: it drops the previous panel,
// builds a new one and waits for the fill to finish, so progress passes from win to win through
// saved values. With the bar full, tests open the reward panel; either answer marks the knife,
// empties the bar and asks for a reload. The next panel then offers the first knife that is
// neither owned nor marked.
int Status(int k) {
    return PlayerPrefs::GetInt(IndexedKey("knifeStatus", k), 0);
}
// 20 means the offer was answered, by claim or decline, and 0 that the knife can still be offered;
// ownership is kept apart, in Status.
int Mark(int k) {
    return PlayerPrefs::GetInt(IndexedKey("Claim", k), 0);
}
// 10 is a full bar and a win adds 2.5, so two wins from 0 give 5 and show 50%. The stored value
// may pass 10.
float Fill() {
    return PlayerPrefs::GetFloat("FillPer", 0);
}

class Progress : public RewardsTest {
protected:
    // The bar of one won level (each level is a fresh load of the play scene), with the first
    // `rewardItems` entries of the reward list when that is given.
    WinRewardController& Win(size_t rewardItems = 0) {
        if (GameObject* old = panel.Get()) world->Destroy(old);
        GameObject* holder = world->CreateObject("WinPanel", &canvas->transform());
        holder->SetActive(false);
        panel = holder;
        GameObject* root = world->Instantiate(world->Template("panel_progress_reward"), &holder->transform());
        auto* w = root->GetComponent<WinRewardController>();
        // The list is cut while the holder is inactive, before the controller starts and picks its
        // knife; 0 keeps the template's own list.
        if (rewardItems) w->BallReward.RewardItems.resize(rewardItems);
        holder->SetActive(true);
        Run(1.3); // the fill animation
        return *w;
    }
    std::string Percent(WinRewardController& w) { return w.PercentageText->text; }
    std::string Picture(WinRewardController& w) {
        return w.FillerIamge->sprite ? w.FillerIamge->sprite->name : "";
    }

    Ref<GameObject> panel;
};

TEST_F(Progress, FromAFreshInstallFourWinsFillTheBarByQuarters) {
    const char* shown[] = {"25%", "50%", "75%", "100%"};
    for (int win = 0; win < 4; ++win) {
        WinRewardController& w = Win();
        EXPECT_EQ(Percent(w), shown[win]) << "win " << win + 1;
        EXPECT_FLOAT_EQ(w.FillerIamge->fillAmount(), 0.25f * static_cast<float>(win + 1));
        EXPECT_EQ(WinRewardController::FillComplete, win == 3) << "win " << win + 1;
        EXPECT_EQ(w.currentitem, 1);
        EXPECT_EQ(Picture(w), "model/knife_1");
        EXPECT_EQ(w.BlackFillfer->sprite->name, "model/knife_1");
        EXPECT_EQ(w.MainImage->sprite->name, "model/knife_1");
        EXPECT_TRUE(w.effect->activeSelf()) << "the first opening of a panel always shows the highlight";
        EXPECT_EQ(WinRewardController::Inst.Get(), &w);
    }
    EXPECT_FLOAT_EQ(Fill(), 10);
}

TEST_F(Progress, AnOverfullBarShowsOneHundredPercentAndIsComplete) {
    PlayerPrefs::SetFloat("FillPer", 8.5f);
    WinRewardController& w = Win();
    // 8.5 + 2.5 = 11, and the extra fill makes 12: the stored value keeps growing while the text
    // stops at 100% and the fill at 1.
    EXPECT_FLOAT_EQ(Fill(), 11);
    EXPECT_EQ(Percent(w), "100%");
    EXPECT_FLOAT_EQ(w.FillerIamge->fillAmount(), 1);
    EXPECT_TRUE(WinRewardController::FillComplete);

    w.DoubleFillImage(); // an extra tenth keeps it full
    Run(1.3);
    EXPECT_FLOAT_EQ(Fill(), 12);
    EXPECT_EQ(Percent(w), "100%");
}

TEST_F(Progress, TheExtraFillCanCompleteTheBar) {
    PlayerPrefs::SetFloat("FillPer", 6.5f);
    WinRewardController& w = Win();
    // 6.5 + 2.5 = 9, shown as 90%; the extra 1 brings it to exactly 10, which counts as complete.
    EXPECT_EQ(Percent(w), "90%");
    EXPECT_FALSE(WinRewardController::FillComplete);
    w.DoubleFillImage();
    Run(1.3);
    EXPECT_EQ(Percent(w), "100%");
    EXPECT_TRUE(WinRewardController::FillComplete);
}

TEST_F(Progress, DecliningMarksTheKnifeEmptiesTheBarAndOffersTheNextOne) {
    PlayerPrefs::SetFloat("FillPer", 7.5f);
    WinRewardController& w = Win();
    WinRewardController::ActivePanel();
    ASSERT_TRUE(w.RewardPanel->activeInHierarchy());
    ASSERT_TRUE(Tap(*w.noThanksBtn));
    // The mark, not ownership, takes knife 1 out of the running: its status stays 0, yet the next
    // win offers knife 2.
    EXPECT_EQ(Mark(1), 20);
    EXPECT_EQ(Status(1), 0);
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_FALSE(WinRewardController::FillComplete);
    EXPECT_TRUE(ReloadAsked());
    EXPECT_EQ(Win().currentitem, 2);
}

TEST_F(Progress, TheLastRewardKnifeStartsTheOffersOverAndOwnedKnivesAreSkipped) {
    PlayerPrefs::SetInt(IndexedKey("knifeStatus", 2), 1); // bought in the store
    PlayerPrefs::SetInt(IndexedKey("Claim", 1), 20);      // declined earlier
    // With knives 0 to 3 in the list, 1 is marked and 2 is owned, which leaves 3. Answering that
    // last offer clears the marks, and 1 is then the first one still locked.
    WinRewardController& w = Win(4);
    EXPECT_EQ(w.currentitem, 3);
    w.NotCalaimed();
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Mark(k), 0) << k;
    EXPECT_EQ(Win(4).currentitem, 1) << "a declined knife that is still locked comes round again";
}

TEST_F(Progress, WhenTheLastRewardKnifeWasBoughtTheDeclinedOnesComeRoundAgain) {
    PlayerPrefs::SetInt(IndexedKey("knifeStatus", 8), 1); // bought in the store before its turn
    // No knife is now both locked and unmarked, so the search has to clear the marks and begin
    // again at 1 instead of reporting that none is left.
    for (int k = 1; k < 8; ++k)
        PlayerPrefs::SetInt(IndexedKey("Claim", k), 20); // every other one declined
    WinRewardController& w = Win();
    EXPECT_EQ(w.currentitem, 1) << "seven knives are still locked: the offers start over";
    EXPECT_TRUE(w.LevelRewardItems->activeSelf());
    EXPECT_FALSE(w.AllItemsUnlocked->activeSelf());
    EXPECT_EQ(Picture(w), "model/knife_1");
    w.NotCalaimed();
    EXPECT_EQ(Win().currentitem, 2);
}

TEST_F(Progress, ClaimingWithAnAdvertOwnsAndHoldsTheKnife) {
    PlayerPrefs::SetFloat("FillPer", 7.5f);
    WinRewardController& w = Win();
    WinRewardController::ActivePanel();
    Frames(2);
    GameObject& claim = At(*w.RewardPanel, "Card/ClaimButton");
    // Without an advert the claim changes nothing: the panel stays and the knife is still locked,
    // so the same button can be tapped again.
    ASSERT_TRUE(Tap(claim));
    EXPECT_EQ(Toast(), "Ad not Available");
    EXPECT_TRUE(w.RewardPanel->activeSelf());
    EXPECT_EQ(Status(1), 0);

    Run(2);
    StartAdverts();
    ASSERT_TRUE(Tap(claim));
    Run(1.1);
    EXPECT_EQ(Status(1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("currentknife", 0), 1);
    // On disk at once: a claim paid for with an advert survives the game being killed right after.
    EXPECT_EQ(CommittedInt(dir, IndexedKey("knifeStatus", 1)), 1);
    EXPECT_EQ(CommittedInt(dir, "currentknife"), 1);
    EXPECT_EQ(Mark(1), 20);
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_TRUE(ReloadAsked());
    EXPECT_EQ(Count("mediation", "show_rewarded"), 1);
}

TEST_F(Progress, WithNoRewardKnifeLeftTheBarGivesWayToTheMessage) {
    for (int k = 1; k < 9; ++k)
        PlayerPrefs::SetInt(IndexedKey("knifeStatus", k), 1);
    WinRewardController& w = Win();
    // Knife 0 is the fallback when 1 to 8 are owned, so a current item of 0 means nothing is on
    // offer.
    EXPECT_EQ(w.currentitem, 0);
    EXPECT_FALSE(w.LevelRewardItems->activeSelf());
    EXPECT_TRUE(w.AllItemsUnlocked->activeSelf());
    EXPECT_EQ(Picture(w), "model/knife_0");
    EXPECT_FLOAT_EQ(Fill(), 2.5f) << "the bar still fills";
}

TEST_F(Progress, TheDeclineButtonCanBeHiddenAndTheCycleRestarted) {
    WinRewardController& w = Win();
    for (int k = 1; k < 9; ++k)
        PlayerPrefs::SetInt(IndexedKey("Claim", k), 20);
    w.CarRewardCompleted();
    for (int k = 1; k < 9; ++k)
        EXPECT_EQ(Mark(k), 0) << k;
    w.HideThanksBtn();
    // The button goes about one second after the call: still on at 0.9 s, off by 1.1 s.
    Run(0.9);
    EXPECT_TRUE(w.noThanksBtn->activeSelf());
    Run(0.2);
    EXPECT_FALSE(w.noThanksBtn->activeSelf());
}

} // namespace
} // namespace br::test
