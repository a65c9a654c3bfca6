/*
 * Tests the mediation manager: when interstitials may show, how failed loads are retried, when a
 * reward reaches its caller, and how adverts act on pausing and resuming. Tests set the static
 * Firebasecall switches, step time with Run or Frames and compare the recorded service calls.
 * Frequency_Count picks the pacing: 0 shows on request, 1 waits until the manager's timer has
 * passed addDeleyTime, and the other values tried here show nothing. An advert closes after about
 * a second and its successor needs about half a second to load, which explains most of the waiting
 * times.
 */
#include <atomic>
#include <cmath>

#include "AdsFixture.h"
#include "ads/GoogleAdMobController.h"
#include "ads/MaxAdsManager.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "telemetry/Firebasecall.h"

namespace br::test {
namespace {

using nlohmann::json;

class MaxAds : public AdsTest {
protected:
    // A started manager whose first loads have finished; the analytics start counts as done.
    MaxAdsManager* Boot() {
        Firebasecall::firebaseInitialized = true;
        Make<Firebasecall>("Firebasecall");
        MaxAdsManager* m = Make<MaxAdsManager>("MaxAdsManager");
        Run(1.5);
        return m;
    }
    // Counts the show calls that reached the mediation service, so a request the manager refuses
    // does not add to it.
    int Shows() const { return Count("mediation", "show_interstitial"); }
};

TEST_F(MaxAds, ModeZeroShowsEveryRequestThatFindsAnAdvert) {
    MaxAdsManager* m = Boot();
    Firebasecall::Inter_Ads_Status = true;
    m->ShowInterstitial("LevelFail");
    Run(2); // closed after a second, loaded again half a second later
    m->ShowInterstitial("LevelFail");
    EXPECT_EQ(Shows(), 2);
    EXPECT_EQ(Count("design", "Max_Inter_Show_LevelFail"), 2);
    EXPECT_EQ(Count("cloud", "Max_Inter_Show_"), 2);
    EXPECT_EQ(m->time, 0.0f) << "the timer does not run in mode 0";
    m->ShowInterstitial("LevelComplete"); // shown a moment ago: nothing loaded
    EXPECT_EQ(Count("design", "Max_Inter_Fail_LevelComplete"), 1);
    EXPECT_EQ(Count("cloud", "Max_Inter_Fail_"), 1);
}

TEST_F(MaxAds, PacedModeWaitsForTheDelayThenRestartsTheTimer) {
    MaxAdsManager* m = Boot();
    Firebasecall::Inter_Ads_Status = true;
    Firebasecall::Frequency_Count = 1;
    Firebasecall::addDeleyTime = 30;
    // Puts 10 s on the timer, well inside the 30 s delay; it stood at 0 until now because booting
    // ran in mode 0.
    Run(10);
    m->ShowInterstitial("LevelFail");
    EXPECT_EQ(Shows(), 0);
    EXPECT_EQ(Count("design", "Max_Inter_Fail_LevelFail"), 0) << "a request inside the delay sends nothing";
    // Brings the timer to 30.1 s, just past the delay. Had the refused request restarted it, it
    // would hold 20.1 s and the next request would be refused as well.
    Run(20.1);
    m->ShowInterstitial("LevelFail");
    EXPECT_EQ(Shows(), 1);
    EXPECT_EQ(Count("design", "Max_Inter_Show_LevelFail"), 1);
    // No frame has run since the show, so the restart belongs to the show itself and not to the
    // advert's close.
    EXPECT_LT(m->time, 0.1f);
}

TEST_F(MaxAds, PacedModeFailureLeavesTheTimerRunning) {
    // Set before Boot, so no interstitial is ready when the delay has passed and the request has
    // to fail.
    Behave({{"mediation", {{"interstitial", {{"fill", false}}}}}});
    MaxAdsManager* m = Boot();
    Firebasecall::Inter_Ads_Status = true;
    Firebasecall::Frequency_Count = 1;
    Firebasecall::addDeleyTime = 5;
    Run(5);
    m->ShowInterstitial("LevelFail");
    EXPECT_EQ(Count("design", "Max_Inter_Fail_LevelFail"), 1);
    float before = m->time;
    EXPECT_GT(before, 5.0f);
    Behave({{"mediation", {{"interstitial", {{"fill", true}}}}}});
    Run(9); // a retry loads one meanwhile
    // Nine more seconds are added to the old value. A failure that restarted the timer would leave
    // about 9 here, below the roughly 13.9 this asks for.
    EXPECT_GT(m->time, before + 8.9f);
    m->ShowInterstitial("LevelFail");
    EXPECT_EQ(Shows(), 1) << "the next request shows as soon as one is loaded";
}

TEST_F(MaxAds, OtherModesAndTheSwitchOffNeverShow) {
    MaxAdsManager* m = Boot();
    struct Case {
        bool on;
        double mode;
    };
    // The first case is the switch off in a mode that would show. The value 0.5 makes sure the
    // mode is compared as it is, since cutting it to a whole number would turn it into mode 0.
    for (Case c : {Case{false, 0}, Case{true, 2}, Case{true, 0.5}, Case{true, -1}}) {
        Firebasecall::Inter_Ads_Status = c.on;
        Firebasecall::Frequency_Count = c.mode;
        m->ShowInterstitial("LevelFail");
        // Gives the timer frames in which it could run, so that the zero checked below means
        // something.
        Run(0.5);
        EXPECT_EQ(Shows(), 0) << "mode " << c.mode;
        // The request is dropped without a report: neither the failure nor the show event may
        // appear, hence the sum.
        EXPECT_EQ(Count("design", "Max_Inter_Fail_LevelFail") + Count("design", "Max_Inter_Show_LevelFail"),
                  0);
        EXPECT_EQ(m->time, 0.0f) << "the timer runs only in mode 1";
    }
}

// Load requests after consecutive failures: the retry delays, measured between requests.
std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> gaps;
    // Starting at 1 makes an empty or one-entry list give no gaps; requests at 0, 2 and 6 s give 2
    // and 4.
    for (size_t i = 1; i < times.size(); ++i)
        gaps.push_back(times[i] - times[i - 1]);
    return gaps;
}

TEST_F(MaxAds, RetryDelaysDoubleWithTheRewardedOnesCappedAt64Seconds) {
    // With no latency a failure follows its request almost at once, so the gap between two
    // requests is the retry delay alone.
    Behave({{"mediation",
             {{"interstitial", {{"fill", false}}}, {"rewarded", {{"fill", false}}}, {"latency", 0}}}});
    MaxAdsManager* m = Boot();
    // The sum is 191 s. Rewarded retries need 190 s for their seven gaps. Interstitial ones use
    // 126 s for six, and their next delay, uncapped at 128 s, ends after this run.
    Run(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    std::vector<double> inter = Gaps(Times("mediation", "load_interstitial"));
    std::vector<double> rewarded = Gaps(Times("mediation", "load_rewarded"));
    // Three frames are 0.05 s, far less than the difference between any two neighbouring delays.
    const double frames =
        3.0 / 60; // the failure arrives a frame after the request; the retry runs on a frame
    std::vector<double> wantInter = {2, 4, 8, 16, 32, 64}, wantRewarded = {2, 4, 8, 16, 32, 64, 64};
    // These stop the test when a list is too short, because the loops below index it by the
    // expected length.
    ASSERT_GE(inter.size(), wantInter.size());
    ASSERT_GE(rewarded.size(), wantRewarded.size());
    for (size_t i = 0; i < wantInter.size(); ++i)
        EXPECT_NEAR(inter[i], wantInter[i], frames) << "interstitial retry " << i + 1;
    for (size_t i = 0; i < wantRewarded.size(); ++i)
        EXPECT_NEAR(rewarded[i], wantRewarded[i], frames) << "rewarded retry " << i + 1;
    // Seven loads have failed, at about 0, 2, 6, 14, 30, 62 and 126 s; the eighth is still waiting
    // for its 128 s.
    EXPECT_EQ(m->interstitialRetryAttempt, 7);
    Behave({{"mediation", {{"interstitial", {{"fill", true}}}}}});
    // Longer than the whole pending delay of 128 s, so the retry is certain to have run and been
    // filled.
    Run(129);
    EXPECT_EQ(m->interstitialRetryAttempt, 0) << "a success starts the count again";
}

TEST_F(MaxAds, RewardedCallbackRunsOnceWithTrueInTheFrameAfterTheReward) {
    MaxAdsManager* m = Boot();
    std::vector<bool> got;
    int callbackFrame = -1;
    // Records each call and its frame, so that the number of calls, their value and their timing
    // can be checked together.
    auto cb = [&](bool ok) {
        got.push_back(ok);
        callbackFrame = world->time().frameCount;
    };
    // With the switch off the request is dropped before the service and without a failure event,
    // and its callback must not run later either.
    m->ShowRewardedAd(cb, "AddFreeCashMainMenu");
    EXPECT_EQ(Count("mediation", "show_rewarded"), 0) << "the rewarded switch is off";
    EXPECT_EQ(Count("design", "Max_Rewarded_Fail_AddFreeCashMainMenu"), 0);

    // The SDK's own report, on its thread; the main thread waits for its deliveries each frame.
    std::atomic<int> rewardFrame{-1};
    // Declared after the variable its handler writes to, so it is destroyed before that variable.
    Subscriptions watch;
    watch.Add(Services::Mediation().rewardReceived,
              [&](auto&&...) { rewardFrame = world->time().frameCount; });
    Firebasecall::Rewrded_Ads_Status = true;
    m->ShowRewardedAd(cb, "AddFreeCashMainMenu");
    EXPECT_EQ(Last("mediation", "show_rewarded").params,
              (json{{"unit", "<mediation.rewarded>"}, {"placement", "AddFreeCashMainMenu"}}));
    EXPECT_EQ(Count("design", "Max_Rewarded_Show_AddFreeCashMainMenu"), 1);
    EXPECT_TRUE(MaxAdsManager::IsInterPresent);
    EXPECT_TRUE(got.empty()) << "never inside the show";
    Run(3);
    // Comparing the whole list checks both things at once: one call, and made with true.
    ASSERT_EQ(got, std::vector<bool>{true});
    // The manager does not call back from inside the SDK's event but takes the reward up on its
    // following frame.
    EXPECT_EQ(callbackFrame, rewardFrame + 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("Cash")) << "the secondary counter is bumped after the callback";
}

TEST_F(MaxAds, EarlyCloseGivesNoCallbackAndLoadsAgainAtOnce) {
    // The advert closes before it has earned its reward.
    Behave({{"mediation", {{"rewarded", {{"complete", false}}}}}});
    MaxAdsManager* m = Boot();
    Firebasecall::Rewrded_Ads_Status = true;
    bool called = false;
    m->ShowRewardedAd([&](bool) { called = true; }, "WinPanelRewardMultiply_");
    // Read after the show, so the difference below holds just the loads requested since.
    int loadsBefore = Count("mediation", "load_rewarded");
    // Ends about 0.1 s after the close. The shortest retry delay is 2 s, so the extra load cannot
    // be a retry.
    Run(1.1);
    EXPECT_FALSE(called);
    EXPECT_EQ(Count("mediation", "load_rewarded"), loadsBefore + 1);
}

TEST_F(MaxAds, OnlyAShowThatFindsAnAdvertReplacesTheCallback) {
    MaxAdsManager* m = Boot();
    Firebasecall::Rewrded_Ads_Status = true;
    std::string ran;
    m->ShowRewardedAd([&](bool) { ran += "A"; }, "Bonus_Bomb_Get_Random");
    Frames(72); // 1.2 s: closed after a second, the next one still loading
    m->ShowRewardedAd([&](bool) { ran += "B"; }, "Bonus_Bomb_Get_Random"); // reloading: none ready
    EXPECT_EQ(Count("design", "Max_Rewarded_Fail_Bonus_Bomb_Get_Random"), 1);
    // Setting the flag by hand plays a second reward without a second advert. A ran once for its
    // own reward and now runs again; had the refused request stored its callback, the result would
    // be AB.
    m->giveReward = true; // a late reward of the advert still on record
    Frames(1);
    EXPECT_EQ(ran, "AA");
}

TEST_F(MaxAds, AppOpenAdvertShowsOnResumeExceptAfterAFullScreenAdvert) {
    MaxAdsManager* m = Boot();
    std::vector<bool> pauses;
    world->applicationPause.Add([&](bool p) { pauses.push_back(p); });
    // No frame runs before the checks below, so the app-open advert has to show from within the
    // resume itself.
    world->SetApplicationPaused(true);
    world->SetApplicationPaused(false);
    EXPECT_EQ(Count("mediation", "show_app_open"), 1);
    EXPECT_EQ(Count("cloud", "Max_AppOpenAd_Shown"), 1);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true})) << "the app-open advert covers the game";
    Frames(90); // it closes after a second; that return finds none ready and loads one
    EXPECT_FALSE(world->applicationPaused());
    EXPECT_EQ(Count("mediation", "show_app_open"), 1);
    // Lets the load requested on the last return finish, so that the next resume has an advert to
    // show.
    Run(1);
    world->SetApplicationPaused(true);
    world->SetApplicationPaused(false);
    EXPECT_EQ(Count("mediation", "show_app_open"), 2) << "the one loaded on the last return";
    Frames(90);

    Firebasecall::Rewrded_Ads_Status = true;
    // A show without a callback is allowed; the advert still plays and pauses the game.
    m->ShowRewardedAd(nullptr, "UnlockKnifeWeaponStore");
    EXPECT_TRUE(world->applicationPaused());
    Frames(90);
    EXPECT_FALSE(world->applicationPaused());
    EXPECT_FALSE(MaxAdsManager::IsInterPresent) << "the return from the rewarded advert took it";
    EXPECT_EQ(Count("mediation", "show_app_open"), 2) << "no app-open advert after the rewarded one";
    Run(1);
    // The mark left by the rewarded advert covers a single return. If it were still set, this
    // resume would show nothing and the count would stay at 2.
    world->SetApplicationPaused(true);
    world->SetApplicationPaused(false);
    EXPECT_EQ(Count("mediation", "show_app_open"), 3) << "the next return from the background shows one";
}

TEST_F(MaxAds, AFullScreenAdvertPausesTheGameWhileItShows) {
    MaxAdsManager* m = Boot();
    std::vector<bool> pauses;
    world->applicationPause.Add([&](bool p) { pauses.push_back(p); });
    Firebasecall::Inter_Ads_Status = true;
    m->ShowInterstitial("LevelComplete");
    EXPECT_EQ(pauses, std::vector<bool>{true}) << "at once, before the frame goes on";
    double gameTime = world->time().time;
    // Half a second, the middle of the advert: frames go on but the game's clock must stand still.
    Frames(30);
    EXPECT_EQ(world->time().time, gameTime);
    // Together 70 frames, about 1.17 s, so the advert has closed and the game has resumed.
    Frames(40);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(Count("mediation", "show_app_open"), 0) << "coming back from the advert is no resume";
}

TEST_F(MaxAds, PaidImpressionsAreReportedUnlessTheNetworkReportsItsOwn) {
    struct Case {
        std::string network;
        bool impression;
    };
    // The comparison is sensitive to case: admob is reported while AdMob is not.
    for (const Case& c : {Case{"TestNetwork", true}, Case{"admob", true}, Case{"AdMob", false},
                          Case{"Google Ad Manager Native", false}, Case{"Google AdMob", false}}) {
        Behave({{"mediation", {{"network", c.network}, {"revenue", 0.004}}}});
        Firebasecall::ResetSwitches(); // the report does not wait for the analytics start
        // Has to follow the reset, which turns the switches off again in each round.
        Firebasecall::Inter_Ads_Status = true;
        // The first round creates the manager and later rounds go on with the same one.
        MaxAdsManager* m = MaxAdsManager::Insatance.Get();
        if (!m) m = Make<MaxAdsManager>("MaxAdsManager");
        Run(1.5);
        // Both records are emptied, otherwise the checks could find a line or call from the round
        // before.
        Clear();
        log.Clear();
        m->ShowInterstitial("LevelFail");
        Frames(2);
        const Call& rev = Last("attribution_revenue", "applovin_max_sdk");
        // The revenue report goes out for each network in the list; what depends on the network is
        // the cloud impression checked below.
        EXPECT_EQ(rev.params, (json{{"source", "applovin_max_sdk"},
                                    {"revenue", 0.004},
                                    {"currency", "USD"},
                                    {"network", c.network},
                                    {"unit", "INTER_<mediation.interstitial>"}}));
        EXPECT_TRUE(Logged("Revenue_Max0.004"));
        // Stops here on a wrong count, so the lines below do not read an event that was never
        // sent.
        ASSERT_EQ(Count("cloud", "ad_impression"), c.impression ? 1 : 0) << c.network;
        if (c.impression) {
            EXPECT_EQ(Last("cloud", "ad_impression").params,
                      (json{{"ad_platform", "AppLovin"},
                            {"ad_source", c.network},
                            {"ad_unit_name", "<mediation.interstitial>"},
                            {"ad_format", "INTER"},
                            {"value", 0.004},
                            {"currency", "USD"}}));
        }
        // Lets the advert close and the next one load before the following round shows it.
        Run(1.5);
    }
}

TEST_F(MaxAds, TheConsentRestartSetsUpEachKindOnce) {
    MaxAdsManager* m = Boot();
    // A second initialisation on the same manager, this time without consent.
    m->InitializeMaxSdk(false);
    Run(1.5);
    EXPECT_EQ(Last("mediation", "initialize").params, (json{{"consent", false}}));
    int logged = 0;
    for (auto& l : log.Lines())
        logged += l.text == "Interstitial loaded";
    // If the restart had subscribed the load handler again, the second load would be logged twice,
    // making 3.
    EXPECT_EQ(logged, 2) << "two loads, each handled once";
}

TEST_F(MaxAds, TheBannerToggleShowsThenHidesThenShowsTheBannerUnit) {
    MaxAdsManager* m = Boot();
    // Removes the start-up calls, so the list below contains the three toggles and nothing else.
    Clear();
    for (int i = 0; i < 3; ++i)
        m->ToggleBannerVisibility();
    EXPECT_EQ(Names("mediation"), (std::vector<std::string>{"show_banner", "hide_banner", "show_banner"}));
    EXPECT_TRUE(m->isBannerShowing);
    EXPECT_EQ(Last("mediation", "hide_banner").params["unit"], "<mediation.banner>");
    EXPECT_EQ(Last("mediation", "show_banner").params["unit"], "<mediation.banner>");
}

TEST_F(MaxAds, HidingTheMediumRectangleHidesTheSdksAndDestroysTheDirectNetworksOne) {
    MaxAdsManager* m = Boot();
    // The manager has to cope without a direct controller, as none has been created yet.
    m->HideMREC(); // no direct network controller: only the SDK's is hidden
    EXPECT_EQ(Count("mediation", "hide_mrec"), 1);
    EXPECT_EQ(Last("mediation", "hide_mrec").params["unit"], "<mediation.banner>")
        << "no unit of its own: the banner's";

    Firebasecall::MRectBanner_Ads_Status = true;
    auto* direct = Make<GoogleAdMobController>("GoogleAdMobController");
    Run(1.5);
    direct->RequestRectBannerAd();
    // Needed first: the destroy call below can only be expected if a rectangle really exists.
    ASSERT_TRUE(direct->rectbannerView);
    m->HideMREC();
    EXPECT_EQ(Count("mediation", "hide_mrec"), 2);
    EXPECT_EQ(Count("direct", "destroy_mrec"), 1);
    EXPECT_TRUE(direct->rectbannerView) << "the reference stays";
    direct->ShowRectBanner();
    // The reference being set does not mean the view is usable: the show call on it is ignored and
    // never reaches the service.
    EXPECT_EQ(Count("direct", "show_mrec"), 0) << "a destroyed view takes no more calls";
}

} // namespace
} // namespace br::test
