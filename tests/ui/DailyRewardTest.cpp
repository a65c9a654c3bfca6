// The daily-reward calendar service and its panel (assets/templates/daily_reward.json).
#include "ui/DailyReward.h"
#include "ShellFixture.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace br::test {
namespace {

// A calendar on a clock the test turns, with every prize-claimed notification recorded.
class Calendar : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The clock lambda captures the fixture, so a test moves the date simply by changing
        // `today`, and no new calendar has to be installed.
        Services::Install(std::make_unique<DailyRewardCalendar>([this] { return today; }));
        sub = DailyRewardCalendar::PrizeClaimed.Add([this](int day) { claimed.push_back(day); });
    }
    void TearDown() override {
        // PrizeClaimed is static and outlives the test, while the handler captures this fixture.
        // Left subscribed, it would write into a destroyed `claimed` list on the next claim.
        DailyRewardCalendar::PrizeClaimed.Remove(sub);
        Services::Install(std::unique_ptr<DailyRewardCalendar>());
        ShellTest::TearDown();
    }
    DailyRewardCalendar& calendar() { return Services::Calendar(); }

    // The calendar's date as a day number. The tests depend on steps from this start, not on the
    // date it stands for.
    int today = 20000;
    std::vector<int> claimed;
    int sub = 0;
};

TEST_F(Calendar, OneClaimPerCalendarDayInOrderThenTheRoundStartsAgain) {
    EXPECT_TRUE(calendar().CanClaim());
    EXPECT_EQ(calendar().NextDay(), 1);
    EXPECT_EQ(calendar().ClaimedDays(), 0);
    // The claim number and the date advance together, so the seventh claim falls on day 20006 and
    // the loop leaves `today` at 20007. That is why ClaimedDays() reads 7 inside the last pass and
    // 0 after it.
    for (int day = 1; day <= 7; ++day, ++today) {
        EXPECT_EQ(calendar().Claim(), day);
        EXPECT_FALSE(calendar().CanClaim());
        EXPECT_EQ(calendar().Claim(), 0) << "a second claim on the same day";
        EXPECT_EQ(calendar().ClaimedDays(), day);
    }
    EXPECT_EQ(claimed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << "one notification per claim, 1-based";
    EXPECT_EQ(calendar().ClaimedDays(), 0) << "the next day opens a new round";
    EXPECT_EQ(calendar().NextDay(), 1);
    EXPECT_EQ(calendar().Claim(), 1);
}

TEST_F(Calendar, MissedDaysKeepTheRoundAndAClockPutBackKeepsItClosed) {
    calendar().Claim();
    today += 5;
    EXPECT_EQ(calendar().Claim(), 2);
    // The last claim was on day 20005 and the clock now reads 20002. A different date is not
    // enough: it has to be later than the last claim. Day 20006 then pays prize 3.
    today -= 3;
    EXPECT_FALSE(calendar().CanClaim());
    EXPECT_EQ(calendar().Claim(), 0);
    today += 4;
    EXPECT_EQ(calendar().Claim(), 3);
    EXPECT_EQ(claimed, (std::vector<int>{1, 2, 3}));
}

TEST_F(Calendar, AClaimIsOnDiskBeforeItsPrizeIsPaid) {
    bool committedFirst = false;
    // The handler runs inside Claim(), so it sees the store exactly as it is when the prize is
    // paid out. It writes to a local variable and must be removed before the test returns.
    int check =
        DailyRewardCalendar::PrizeClaimed.Add([&](int) { committedFirst = !store->HasPendingWrites(); });
    calendar().Claim();
    DailyRewardCalendar::PrizeClaimed.Remove(check);
    EXPECT_TRUE(committedFirst);

    // A restart of the game sees the same calendar.
    ReopenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(calendar().CanClaim());
    ++today;
    EXPECT_EQ(calendar().NextDay(), 2);
}

TEST_F(Calendar, StoredValuesOutsideTheRoundStartItAfresh) {
    // Values on both sides of the valid range are tried, 12 above seven and -3 below zero; both
    // count as no days claimed.
    PlayerPrefs::SetInt("DailyRewardClaimed", 12);
    EXPECT_EQ(calendar().NextDay(), 1);
    PlayerPrefs::SetInt("DailyRewardClaimed", -3);
    EXPECT_EQ(calendar().ClaimedDays(), 0);
}

TEST(LocalDay, CountsDaysSinceTheEpochInLocalTime) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int day = DailyRewardCalendar::LocalDay();
    // 2026-01-01 is day 20454.
    EXPECT_GT(day, 20000);
    std::tm back{};
    back.tm_year = 70;
    // Day 0 is 1 January 1970, so the day count becomes a day of the month: 1 + 20454 is
    // normalised to 2026-01-01.
    back.tm_mday = 1 + day;
    // Noon keeps a daylight-saving shift of an hour from moving the result onto a neighbouring
    // date.
    back.tm_hour = 12;
    back.tm_isdst = -1;
    std::mktime(&back); // normalises the date
    EXPECT_EQ(back.tm_year, local.tm_year);
    EXPECT_EQ(back.tm_yday, local.tm_yday);
}

// The shipped panel on a canvas.
class RewardPanel : public Calendar {
protected:
    void SetUp() override {
        Calendar::SetUp();
        GameObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        panel = Place("daily_reward");
        ASSERT_TRUE(panel);
        panel->transform().SetParent(&canvas->transform(), false);
        reward = panel->GetComponent<DailyReward>();
        // Cards() gives one character per entry, so the seven-character strings in the tests rely
        // on this size.
        ASSERT_EQ(reward->days.size(), 7u);
    }
    void Open() {
        panel->SetActive(true);
        Frames(1);
    }
    // Per card: 'x' taken, 'o' open now, '.' neither.
    std::string Cards() {
        std::string s;
        // The taken mark is tested first, so a card showing both marks reads as 'x'.
        for (auto& d : reward->days)
            s += d->claimedShown() ? 'x' : d->todayShown() ? 'o' : '.';
        return s;
    }
    GameObject* panel = nullptr;
    DailyReward* reward = nullptr;
};

TEST_F(RewardPanel, ClaimingTakesTodaysDayAndTheButtonWaitsForTomorrow) {
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(reward->days[static_cast<size_t>(i)]->day, i + 1);
    Open();
    EXPECT_EQ(Cards(), "o......");
    EXPECT_TRUE(reward->claimButton->interactable);
    EXPECT_EQ(reward->statusText->text, reward->readyText);

    GameObject& claim = reward->claimButton->gameObject();
    Tap(claim);
    EXPECT_EQ(claimed, std::vector<int>{1});
    EXPECT_EQ(Cards(), "x......");
    EXPECT_FALSE(reward->claimButton->interactable);
    EXPECT_EQ(reward->statusText->text, reward->waitText);
    Tap(claim);
    EXPECT_EQ(claimed, std::vector<int>{1}) << "the button takes no second claim today";

    // Reopened on a later day the panel shows the new state.
    Tap(*Find(*panel, "Close"));
    EXPECT_FALSE(panel->activeSelf());
    // One day is skipped, yet the second card opens, not the third: the round follows claims, not
    // dates.
    today += 2;
    Open();
    EXPECT_EQ(Cards(), "xo.....");
    Tap(claim);
    EXPECT_EQ(claimed, (std::vector<int>{1, 2}));
    EXPECT_EQ(Cards(), "xx.....");
}

TEST_F(RewardPanel, AFullRoundShowsEveryDayTakenUntilTheNextDay) {
    for (int i = 0; i < 7; ++i, ++today)
        calendar().Claim();
    // The loop ends one day after the seventh claim. Stepping back to 20006 returns to the day on
    // which the full round is still shown.
    --today;
    Open();
    EXPECT_EQ(Cards(), "xxxxxxx");
    panel->SetActive(false);
    ++today;
    Open();
    EXPECT_EQ(Cards(), "o......");
}

} // namespace
} // namespace br::test
