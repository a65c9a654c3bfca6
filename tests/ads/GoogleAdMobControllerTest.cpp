/*
 * Runs the direct-network advert controller against simulated services and compares the calls and
 * log lines it leaves behind. The tests boot a controller through the fixture, set the static
 * Firebasecall switches they need, request something and then step time, because loads, closes and
 * rewards arrive later than the call that caused them. Behave shapes the services' answers, so a
 * test that needs an advert to fail sets it before booting.
 */
#include "ads/GoogleAdMobController.h"
#include "AdsFixture.h"
#include "ads/MaxAdsManager.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "telemetry/AdjustCustomEvent.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/Firebasecall.h"

namespace br::test {
namespace {

using nlohmann::json;

class DirectAdverts : public AdsTest {
protected:
    // A started controller whose first loads have finished, with the analytics and revenue objects.
    GoogleAdMobController* Boot() {
        // Set by hand before the telemetry objects exist, so the analytics start already counts as
        // done when they are made.
        Firebasecall::firebaseInitialized = true;
        Make<AnalyticsManager>("AnalyticsManager");
        Make<AdjustCustomEvent>("AdjustCustomEvent");
        GoogleAdMobController* c = Make<GoogleAdMobController>("GoogleAdMobController");
        // Loads answer with a delay; after 1.5 s the first ones are in and a test can show an
        // advert straight away.
        Run(1.5);
        return c;
    }
    // The banner is looked up as a child of the persistent ServiceOverlay object; no overlay at
    // all also counts as not drawn.
    bool BannerDrawn() const {
        GameObject* overlay = nullptr;
        for (GameObject* r : world->persistentRoots())
            if (r->name() == "ServiceOverlay") overlay = r;
        return overlay && overlay->transform().Find("TestDirectBanner");
    }
};

TEST_F(DirectAdverts, StartLoadsEveryKindAndKeepsTheBannerHidden) {
    GoogleAdMobController* c = Boot();
    EXPECT_EQ(c->deviceIds, std::vector<std::string>{"SIMULATOR"});
    std::vector<std::string> loads;
    // Keeping just the load_ calls lets the comparison pin their order and number without
    // depending on other set-up calls.
    for (const std::string& n : Names("direct"))
        if (n.rfind("load_", 0) == 0) loads.push_back(n);
    EXPECT_EQ(loads, (std::vector<std::string>{"load_banner", "load_interstitial", "load_rewarded",
                                               "load_rewarded_interstitial"}));
    EXPECT_TRUE(c->isInterAvailable());
    EXPECT_TRUE(c->isRewardedAdLoaded());
    EXPECT_FALSE(BannerDrawn());
    EXPECT_TRUE(Logged("Rewarded interstitial ad loaded."));
}

TEST_F(DirectAdverts, BannerHidesOnlyWhileItsSwitchIsOn) {
    GoogleAdMobController* c = Boot();
    // Showing works with the switch still off; hiding is what depends on it.
    c->ShowBanner();
    EXPECT_TRUE(BannerDrawn());
    c->HideBanner();
    EXPECT_TRUE(BannerDrawn()) << "Banner_Ads_Status is off";
    Firebasecall::Banner_Ads_Status = true;
    c->HideBanner();
    EXPECT_FALSE(BannerDrawn());
}

TEST_F(DirectAdverts, RewardedFallsBackToTheRewardedInterstitialWithoutTheCallback) {
    // Comes before Boot so that the very first rewarded load already fails to fill.
    Behave({{"direct", {{"rewarded", {{"fill", false}}}}}});
    GoogleAdMobController* c = Boot();
    Firebasecall::Rewrded_Ads_Status = Firebasecall::Rewrded_inter_Ads_Status = true;
    // Drops the calls made while booting, so the full list below holds this one show.
    Clear();
    bool called = false;
    c->ShowRewardAd([&](bool) { called = true; }, "UnlockKnifeWeaponStore");
    // The order matters: the failure is reported, a new rewarded load is requested, and then the
    // fallback advert is shown.
    EXPECT_EQ(Names(), (std::vector<std::string>{
                           "ad_event:FailedShowAdmobRewardedVideoUnlockKnifeWeaponStore",
                           // its cloud twin has 51 characters: the cloud service drops it
                           "design:FailedToShow_AdmobRewarded", "cloud:FailedToShow_AdmobRewarded",
                           "direct:load_rewarded", "direct:show_rewarded_interstitial"}));
    EXPECT_TRUE(Logged("Rewarded ad is not ready yet."));
    EXPECT_FALSE(MaxAdsManager::IsInterPresent) << "the rewarded interstitial does not set it";
    // Long enough for the fallback to finish, so a callback that was merely late would be noticed.
    Run(1.5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(PlayerPrefs::HasKey("Cash")) << "its reward still counts as a watched advert";
    EXPECT_EQ(GoogleAdMobController::_currentRewardPlacement, "UnlockKnifeWeaponStore");
}

TEST_F(DirectAdverts, RewardedAdvertRunsTheCallbackAndReportsTheReward) {
    GoogleAdMobController* c = Boot();
    Firebasecall::Rewrded_Ads_Status = true;
    int called = 0;
    // Adding the flag counts calls made with true; a call with false would leave the sum at 0.
    c->ShowRewardAd([&](bool ok) { called += ok; }, "LevelComplete");
    EXPECT_TRUE(MaxAdsManager::IsInterPresent);
    Run(1.5);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Count("ad_event", "RewardReceivedAdmobRewardedVideoLevelComplete"), 1);
    EXPECT_TRUE(Logged("Rewarded ad closed."));
}

TEST_F(DirectAdverts, ClosedInterstitialRestartsThePacingTimerInPacedMode) {
    MaxAdsManager* m = Make<MaxAdsManager>("MaxAdsManager");
    GoogleAdMobController* c = Boot();
    Firebasecall::Inter_Ads_Status = true;
    Firebasecall::Frequency_Count = 1;
    // A timer left running would stay at 12 or more, while one restarted at the close, about 1 s
    // in, has roughly 0.2 s on it after 72 frames.
    m->time = 12;
    c->ShowInterstitialAd("LevelFail");
    EXPECT_EQ(Count("design", "Show_AdmobInter"), 1);
    Frames(72); // 1.2 s: closed after a second
    EXPECT_TRUE(Logged("AB_Dismiss_Interstitial ad closed1."));
    EXPECT_LT(m->time, 1.0f) << "restarted at the close, not 12 s and counting";
    // One load comes from the start and the second from the close.
    EXPECT_EQ(Count("direct", "load_interstitial"), 2) << "closed adverts load again at once";
}

TEST_F(DirectAdverts, RewardedInterstitialPaidLineAndRevenue) {
    Behave({{"direct", {{"valueMicros", 120}}}});
    GoogleAdMobController* c = Boot();
    Firebasecall::Rewrded_inter_Ads_Status = true;
    c->ShowRewardedInterstitialAd("Bonus_Bomb_Get_Random");
    Frames(2);
    EXPECT_TRUE(Logged("Rewarded intersitial ad received a paid event. (currency: USD, value: 120"));
    EXPECT_FALSE(Logged("value: 120)"));
    const Call& rev = Last("attribution_revenue", "admob_sdk");
    // The value comes in millionths: 120 becomes 0.00012. The division is done in float and then
    // widened, as a division in double would differ in the last digits and fail the exact
    // comparison.
    EXPECT_EQ(rev.params["revenue"].get<double>(), static_cast<double>(120.0f / 1000000.0f));
}

TEST_F(DirectAdverts, InspectorReportsHowItClosed) {
    GoogleAdMobController* c = Boot();
    c->OpenAdInspector();
    EXPECT_TRUE(Logged("Opening Ad inspector."));
    // The second line depends on the inspector's own report, which needs this time to arrive.
    Run(1.2);
    EXPECT_TRUE(Logged("Ad inspector opened successfully."));
}

} // namespace
} // namespace br::test
