/*
 * Checks what the analytics layer sends: the exact event names, their order across the services,
 * and the parameters. The fixture puts a Firebasecall and an AnalyticsManager into a fresh world,
 * and each outside call is recorded in a list that the tests compare whole or by index. Whether
 * the cloud service receives events depends on the static firebaseInitialized, which the tests set
 * by hand instead of running a start-up. The list keeps growing until a test clears it.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/ServiceEventLog.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/Firebasecall.h"

namespace br {
namespace {

using nlohmann::json;

// The analytics caller and manager in the base world, every outside-service call recorded.
class Telemetry : public test::GameTest {
protected:
    void SetUp() override {
        fb = world->CreateObject("Firebase")->AddComponent<Firebasecall>();
        am = world->CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    }
    Firebasecall* fb = nullptr;
    AnalyticsManager* am = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(Telemetry, EventIsDroppedUntilInitialisedThenSentExactly) {
    fb->Event("LevelFail");
    EXPECT_TRUE(calls.empty());
    Firebasecall::firebaseInitialized = true;
    fb->Event("LevelFail");
    // The list holds one event, not two: the one sent too early was dropped, not queued for later.
    EXPECT_EQ(Names(), Calls{"cloud:LevelFail"});
}

// A name may have up to 40 characters, must start with a letter and may go on with letters, digits
// and underscores. An event may carry up to 25 parameters.
TEST_F(Telemetry, TheCloudServiceDropsEventsBeyondItsLimitsWithAnErrorLine) {
    struct Case {
        std::string name;
        size_t parameters;
        bool taken;
    };
    // Both limits are tested on either side: 40 and 41 characters, 25 and 26 parameters.
    std::vector<Case> cases = {
        {std::string(40, 'a'), 0, true}, {std::string(41, 'a'), 0, false}, {"Level_2_done", 25, true},
        {"Level_2_done", 26, false},     {"2_levels", 0, false},           {"_level", 0, false},
        {"Level-2", 0, false},           {"Rate_7.5", 0, false},           {"", 0, false}};
    for (const Case& c : cases) {
        json p = json::object();
        for (size_t i = 0; i < c.parameters; ++i)
            p["p" + std::to_string(i)] = 1;
        calls.clear();
        // Made anew for each case, so an error line from an earlier case cannot count for this
        // one.
        LogCapture log;
        Services::Cloud().LogEvent(c.name, p);
        EXPECT_EQ(calls.size(), c.taken ? 1u : 0u) << c.name << " with " << c.parameters;
        bool errorLine = false;
        for (auto& l : log.Lines())
            if (l.level == LogLevel::Error &&
                l.text.find("Cloud analytics: event \"" + c.name + "\" dropped") == 0)
                errorLine = true;
        // The error line must appear exactly when the event is dropped, so an accepted event may
        // not leave one.
        EXPECT_EQ(errorLine, !c.taken) << c.name;
    }
}

TEST_F(Telemetry, SwitchesStartOffAndFirebasecallPersistsKeepingTheFirst) {
    EXPECT_FALSE(Firebasecall::Inter_Ads_Status);
    EXPECT_FALSE(Firebasecall::Rewrded_Ads_Status);
    EXPECT_EQ(Firebasecall::rateUs_value, 0.0);
    EXPECT_EQ(Firebasecall::Instance.Get(), fb);
    world->CreateObject("Second")->AddComponent<Firebasecall>();
    // The second component does not take over: the first one stays the instance. AnalyticsManager
    // does the opposite, as the last test shows.
    EXPECT_EQ(Firebasecall::Instance.Get(), fb);
    EXPECT_EQ(fb->gameObject().homeInternal(), GameObject::Home::Persistent);
}

TEST_F(Telemetry, NamesAreBuiltByPlainConcatenationGameSdkFirst) {
    struct Case {
        std::function<void()> call;
        Calls before, after; // without and with the cloud service initialised
    };
    // The parts are joined without separators, but not always in argument order. An advert event
    // puts the network before the type: Show, Interstitial, "Admob" and "LevelFail" give
    // "ShowAdmobInterstitialLevelFail". A progression event is also sent as a design event, with
    // its status in front of the name. CustomOtherEvent, in the last row, is the one that calls
    // the cloud service before the game SDK.
    std::vector<Case> cases = {
        {[&] { AnalyticsManager::SentDesignEvent("Max_Inter_Show_", "LevelFail"); },
         {"design:Max_Inter_Show_LevelFail"},
         {"design:Max_Inter_Show_LevelFail", "cloud:Max_Inter_Show_LevelFail"}},
        {[&] { am->SentProgressionEvent(GAProgressionStatus::Complete, "LevelComplete_", 3); },
         {"progression:LevelComplete_3", "design:CompleteLevelComplete_3"},
         {"progression:LevelComplete_3", "design:CompleteLevelComplete_3", "cloud:CompleteLevelComplete_3"}},
        {[&] { am->SendAdEvent(GAAdAction::Show, GAAdType::Interstitial, "Admob", "LevelFail"); },
         {"ad_event:ShowAdmobInterstitialLevelFail"},
         {"ad_event:ShowAdmobInterstitialLevelFail", "cloud:ShowAdmobInterstitialLevelFail"}},
        {[&] { am->SendAdEvent("Admob", "Inter", "FailedToLoad"); },
         {"design:AdmobInterFailedToLoad"},
         {"design:AdmobInterFailedToLoad", "cloud:AdmobInterFailedToLoad"}},
        {[&] { am->SentDesignEvent("Level_", 12); },
         {"design:Level_12"},
         {"design:Level_12", "cloud:Level_12"}},
        {[&] { am->CustomOtherEvent(""); }, {"design:GD_Other_"}, {"cloud:GD_Other_", "design:GD_Other_"}},
    };
    // The same calls run twice. Without initialisation only the cloud entry is absent, and the
    // game SDK still gets its events.
    for (bool initialised : {false, true}) {
        Firebasecall::firebaseInitialized = initialised;
        for (auto& c : cases) {
            calls.clear();
            c.call();
            EXPECT_EQ(Names(), initialised ? c.after : c.before);
        }
    }
}

// The test does not initialise the cloud service; both lines are expected all the same.
TEST_F(Telemetry, CustomOtherEventWritesBothDebugLines) {
    LogCapture log;
    am->CustomOtherEvent("ConsentForm_Shown");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "FB_GD_Other_ConsentForm_Shown"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GA_GD_Other_ConsentForm_Shown"));
}

// The first argument decides analytics storage alone, the second decides the three advert settings
// together.
TEST_F(Telemetry, ConsentDetailGrantsAnalyticsAndDeniesAdvertsSeparately) {
    am->SendFirebaseConsentDetail(true, false);
    ASSERT_EQ(Names(), Calls{"cloud_consent:consent"});
    EXPECT_EQ(calls[0].params, (json{{"analytics_storage", "granted"},
                                     {"ad_storage", "denied"},
                                     {"ad_user_data", "denied"},
                                     {"ad_personalization", "denied"}}));
    am->SendFirebaseConsentDetail(false, true);
    // Index 1, because the list was not cleared and still holds the first call.
    EXPECT_EQ(calls[1].params, (json{{"analytics_storage", "denied"},
                                     {"ad_storage", "granted"},
                                     {"ad_user_data", "granted"},
                                     {"ad_personalization", "granted"}}));
}

// The first argument is passed on as text under "eea". The boolean becomes "0" in both advert
// options and is also kept as the number 0 in AdsPersonalized.
TEST_F(Telemetry, DataSharingSendsThreeGoogleOptionsInOrder) {
    am->AdjustUpdateOption("1", false);
    ASSERT_EQ(Names(), Calls{"attribution_sharing:third_party_sharing"});
    EXPECT_EQ(calls[0].params["options"],
              (json{{{"partner", "google_dma"}, {"key", "eea"}, {"value", "1"}},
                    {{"partner", "google_dma"}, {"key", "ad_personalization"}, {"value", "0"}},
                    {{"partner", "google_dma"}, {"key", "ad_user_data"}, {"value", "0"}}}));
    EXPECT_EQ(am->AdsPersonalized, 0);
}

TEST_F(Telemetry, ANewerAnalyticsManagerReplacesAndDestroysTheOlder) {
    // Taken before the replacement, because a Ref can tell that its object is gone, while the
    // fixture's raw pointer am cannot and must not be used after that.
    Ref<AnalyticsManager> old(am);
    auto* newer = world->CreateObject("Analytics2")->AddComponent<AnalyticsManager>();
    EXPECT_EQ(AnalyticsManager::instance.Get(), newer);
    EXPECT_FALSE(old);
}

} // namespace
} // namespace br
