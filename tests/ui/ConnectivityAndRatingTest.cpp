/*
 * Checks two prompts on a simulated clock: the panel shown when the network is gone, and the
 * request to rate the game. The connectivity tests install a fake network state that records the
 * time of each test, then compare those times with the expected polling. The rating tests act on
 * RateusHandler and look at the events, the review calls and the stored "RateUs" mark. Most waits
 * end just before or just after a delay, so a delay that becomes shorter or longer is noticed.
 */
#include <gmock/gmock.h>

#include "AdsFixture.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "telemetry/Firebasecall.h"
#include "ui/CheckInternet.h"
#include "ui/RateusHandler.h"
#include "ui/rmanger.h"

namespace br::test {
namespace {

// Reachability that can be switched off, remembering the real time of every test.
class FakeReachability : public Reachability {
public:
    explicit FakeReachability(World& w) : world_(w) {}
    NetworkReachability internetReachability() override {
        // Real time, not game time, because polling has to follow the wall clock even when frames
        // stall.
        tests.push_back(world_.time().realtimeSinceStartup);
        return online ? NetworkReachability::ReachableViaCarrierDataNetwork
                      : NetworkReachability::NotReachable;
    }
    bool online = true;
    std::vector<double> tests;

private:
    // Only borrowed, so the world must exist for as long as this fake is asked.
    World& world_;
};

class Connectivity : public AdsTest {
protected:
    Connectivity() {
        auto r = std::make_unique<FakeReachability>(*world);
        // The raw pointer is taken before ownership moves to Services, so tests can still switch
        // the network off. Installing comes before the checker is made, so its first test already
        // meets the fake.
        net = r.get();
        Services::Install(std::move(r));
        panel = world->CreateObject("NoInternetPanel");
        // Hidden at first, so a visible panel later can only be the checker's work.
        panel->SetActive(false);
        checker = Make<CheckInternet>("CheckInternet");
        checker->PanelToShow = panel;
    }
    FakeReachability* net = nullptr;
    GameObject* panel = nullptr;
    CheckInternet* checker = nullptr;
};

// The tolerance covers the frame in which a wait happens to end.
MATCHER_P2(Near, want, tolerance, "") {
    return std::abs(arg - want) <= tolerance;
}

TEST_F(Connectivity, OnlineDeviceIsTestedAfterFiveSecondsThenEveryTen) {
    // One second past the fourth test at 35 s and well before a fifth at 45 s.
    Run(36);
    EXPECT_THAT(net->tests,
                ::testing::ElementsAre(Near(5.0, 0.1), Near(15.0, 0.1), Near(25.0, 0.1), Near(35.0, 0.1)));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(checker->Running);
}

TEST_F(Connectivity, PollsKeepToTheWallClockThroughStalledFramesAndTheBackground) {
    // Frames of a whole second (game time runs at a third of it): it starts at 1 s, tests at 6 and 16.
    for (int i = 0; i < 16; ++i)
        world->Frame(1.0);
    EXPECT_THAT(net->tests, ::testing::ElementsAre(Near(6.0, 1e-6), Near(16.0, 1e-6)));
    // Away for a minute when the next poll (at 26 s) falls due: it comes with the first frame back.
    world->SetApplicationPaused(true);
    world->AdvanceWallClock(60);
    world->SetApplicationPaused(false);
    EXPECT_EQ(net->tests.size(), 2u);
    world->Frame(1 / 60.0);
    ASSERT_EQ(net->tests.size(), 3u);
    // 16 s of play and 60 s away make 76 s, and the first frame back adds a sixtieth.
    EXPECT_NEAR(net->tests[2], 76.0 + 1 / 60.0, 1e-6);
}

// The test at 5 s still finds the network. The one at 15 s does not, shows the panel and ends the
// polling, so 37 s bring two tests where an online device would have four.
TEST_F(Connectivity, GoingOfflineShowsThePanelAtTheNextTestAndStopsPolling) {
    Run(7);
    net->online = false;
    Run(30);
    EXPECT_EQ(net->tests.size(), 2u);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(checker->Running);
}

TEST_F(Connectivity, RetryOpensTheWifiSettingsAndTestsOnceSoonAfter) {
    net->online = false;
    // Just past the first test at 5 s, which finds the device offline.
    Run(5.1);
    ASSERT_TRUE(panel->activeSelf());
    net->online = true;
    checker->Retry();
    checker->Retry(); // pressed twice: the first run is already waiting
    // Both presses open the settings, though only one of them leads to a test.
    EXPECT_EQ(Count("intent", "android.settings.WIFI_SETTINGS"), 2);
    EXPECT_EQ(Last("intent", "android.settings.WIFI_SETTINGS").params["class"], "android.content.Intent");
    double pressed = world->time().realtimeSinceStartup;
    Run(0.2);
    ASSERT_EQ(net->tests.size(), 2u) << "one run only";
    EXPECT_GE(net->tests[1] - pressed, 0.1 - 1e-6);
    // The wait is 0.1 s, with one and a half frames allowed on top: 0.1 + 0.025 = 0.125 s.
    EXPECT_LT(net->tests[1] - pressed, 0.1 + 1.5 / 60);
    EXPECT_FALSE(panel->activeSelf());
    Run(10.1);
    EXPECT_EQ(net->tests.size(), 3u) << "polling every 10 s again";
}

// Unlike Retry, this call does not look for a run already waiting. It is made at 1 s and its test
// comes 5 s later, so both fall within the 6.1 s of this test.
TEST_F(Connectivity, CheckAgainStartsARunEvenBesideAWaitingOne) {
    Run(1);
    checker->checkagain();
    Run(5.1);
    EXPECT_EQ(net->tests.size(), 2u) << "the start's run at 5 s and this one at 6 s";
}

class Rating : public AdsTest {
protected:
    Rating() {
        // Set by hand so that events go out at once, before any frame has run.
        Firebasecall::firebaseInitialized = true;
        Make<Firebasecall>("Firebasecall");
        stars = world->CreateObject("StarPanel");
        store = world->CreateObject("GooglePanel");
        store->SetActive(false);
        // A child of the hidden store panel, so its start, which asks for the review, waits until
        // that panel is shown.
        world->CreateObject("Review", &store->transform())->AddComponent<rmanger>();
        handler = Make<RateusHandler>("RateUs");
        handler->Rateus = stars;
        handler->googlepanel = store;
    }
    GameObject *stars = nullptr, *store = nullptr;
    RateusHandler* handler = nullptr;
};

TEST_F(Rating, EventNameCarriesTheLevelAndTheStars) {
    struct Case {
        double level;
        int stars;
        const char* name;
    };
    // Whole levels appear without a decimal part, so 7 gives "7", while 7.5 keeps its point.
    for (Case c : {Case{7, 3, "F_Rate_Value_7_RateNumber_3"}, Case{5, 4, "F_Rate_Value_5_RateNumber_4"},
                   Case{7.5, 1, "F_Rate_Value_7.5_RateNumber_1"}}) {
        Firebasecall::rateUs_value = c.level;
        handler->Ratingnum(c.stars);
        // A fractional remote level puts a point in the name, which the cloud service drops.
        bool taken = c.level == static_cast<int>(c.level);
        EXPECT_EQ(Count("cloud", c.name), taken ? 1 : 0) << c.name;
        if (!taken) {
            EXPECT_TRUE(Logged(std::string("Cloud analytics: event \"") + c.name + "\" dropped"));
        }
    }
}

TEST_F(Rating, TheStoreReviewRunsOnceThenThePromptIsDone) {
    handler->showwin();
    EXPECT_FALSE(stars->activeSelf());
    EXPECT_TRUE(store->activeSelf());
    // The mark is set 1 s after showwin. At 0.6 s the review has run and the prompt still counts
    // as open; after 0.5 s more, at 1.1 s, the mark is there.
    Run(0.6);
    EXPECT_EQ(Names("review"), (std::vector<std::string>{"request_review_flow", "launch_review_flow"}))
        << "the review panel's start still finds the prompt open";
    Run(0.5);
    EXPECT_EQ(PlayerPrefs::GetInt("RateUs", 0), 1);
    // Asks for the review again by hand. The mark is set by now, so the count of requests must
    // stay at one.
    store->transform().Find("Review")->gameObject().GetComponent<rmanger>()->callrateusepanel();
    Run(1);
    EXPECT_EQ(Count("review", "request_review_flow"), 1) << "the prompt is one-shot";
}

TEST_F(Rating, AFailedRequestEndsSilentlyAndClosingStillMarksThePrompt) {
    Behave({{"review", {{"requestError", true}}}});
    // Opens the store panel directly instead of through showwin, so no answer has been given and
    // the failed request alone must not set the mark.
    store->SetActive(true);
    Run(1);
    EXPECT_EQ(Names("review"), std::vector<std::string>{"request_review_flow"});
    EXPECT_EQ(PlayerPrefs::GetInt("RateUs", 0), 0);
    handler->hiderate();
    EXPECT_FALSE(stars->activeSelf());
    // The closing delay is 1 s: nothing is stored at 0.9 s, and the mark is there at 1.1 s.
    Run(0.9);
    EXPECT_EQ(PlayerPrefs::GetInt("RateUs", 0), 0);
    Run(0.2);
    EXPECT_EQ(PlayerPrefs::GetInt("RateUs", 0), 1);
}

TEST_F(Rating, EveryAnswerMarksThePromptDoneOnlyAfterItsDelay) {
    struct Case {
        const char* answer;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*answer_with)(RateusHandler&);
        double delay;
    };
    const Case cases[] = {{"hiderate", [](RateusHandler& h) { h.hiderate(); }, 1.0},
                          {"showwin", [](RateusHandler& h) { h.showwin(); }, 1.0},
                          {"Senderatevent", [](RateusHandler& h) { h.Senderatevent(); }, 1.5},
                          {"Senderateventt", [](RateusHandler& h) { h.Senderateventt(); }, 1.5}};
    for (const Case& c : cases) {
        // Takes back the mark left by the previous answer, which would otherwise fail the "too
        // early" check.
        PlayerPrefs::SetInt("RateUs", 0);
        c.answer_with(*handler);
        // Looks 0.1 s before and 0.1 s after the delay: for 1.5 s that is 1.4 s and 1.6 s.
        Run(c.delay - 0.1);
        EXPECT_EQ(PlayerPrefs::GetInt("RateUs", 0), 0) << c.answer << ": too early";
        Run(0.2);
        EXPECT_EQ(PlayerPrefs::GetInt("RateUs", 0), 1) << c.answer;
    }
}

} // namespace
} // namespace br::test
