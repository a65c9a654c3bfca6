/*
 * Tests the small components that join game screens to the advert manager: the free-cash button,
 * the reward counter, the availability check and the caller on a failure panel. The fixture builds
 * a loaded manager, a toast and a free-cash button wired by hand. Tests then request adverts
 * through these components and check what the player would notice, such as cash, a toast or an
 * effect.
 */
#include "AdsFixture.h"
#include "ads/AdsCalling.h"
#include "ads/Adscaller_KT.h"
#include "ads/Data_GP.h"
#include "ads/MaxAdsManager.h"
#include "ads/RewardedAdsController.h"
#include "core/PrefManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "telemetry/Firebasecall.h"
#include "ui/ToastManager.h"

namespace br::test {
namespace {

class Glue : public AdsTest {
protected:
    void SetUp() override {
        Make<MaxAdsManager>("MaxAdsManager");
        GameObject* toastObject = world->CreateObject("Toast");
        toast = toastObject->AddComponent<ToastManager>();
        toast->toastPanel = world->CreateObject("ToastPanel", &toastObject->transform());
        toast->toastText = toast->toastPanel->AddComponent<Text>();
        calling = Make<AdsCalling>("FreeCash");
        effect = world->CreateObject("CashAdded");
        // Starts hidden, so that its appearance can only come from the reward.
        effect->SetActive(false);
        calling->addCashPrefeb = effect;
        // Lets the manager's first loads finish before a test asks for an advert.
        Run(1.5);
    }
    ToastManager* toast = nullptr;
    AdsCalling* calling = nullptr;
    GameObject* effect = nullptr;
};

TEST_F(Glue, FreeCashPaysExactlyOneHundredAfterTheReward) {
    Firebasecall::Rewrded_Ads_Status = true;
    int cash = PrefManager::GetCash();
    calling->CallRewardedAd();
    EXPECT_EQ(Last("mediation", "show_rewarded").params["placement"], "AddFreeCashMainMenu");
    // At this point the effect is showing but the cash is not yet paid; the payment and the end of
    // the effect come within the next 1.5 s.
    Run(1.1); // watched for a second; the reward reaches the callback
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(PrefManager::GetCash(), cash);
    Run(1.5);
    EXPECT_EQ(PrefManager::GetCash(), cash + 100);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(Glue, FreeCashWithNothingLoadedOnlyShowsTheToast) {
    Firebasecall::Rewrded_Ads_Status = true;
    calling->CallRewardedAd();
    Run(0.1);
    calling->CallRewardedAd(); // the first advert is on screen: none is ready
    EXPECT_EQ(toast->toastText->text, "Ad not Available");
    EXPECT_EQ(Count("mediation", "show_rewarded"), 1);
}

TEST_F(Glue, RewardsRewriteTheSecondaryCounterWithoutChangingIt) {
    Firebasecall::Rewrded_Ads_Status = true;
    // A value other than 0 shows that the counter is kept and not reset.
    PlayerPrefs::SetInt("Cash", 7);
    int notified = 0;
    Data_GP::_updateCashText.Add([&] { ++notified; });
    // Two seconds a round cover the second of watching and the reload, so each show finds an
    // advert.
    for (int i = 0; i < 3; ++i) {
        MaxAdsManager::Insatance->ShowRewardedAd(nullptr, "UnlockKnifeLevelRewardPanel");
        Run(2);
    }
    // Listeners are told after each reward even though the stored number stays at 7.
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), 7);
    EXPECT_EQ(Data_GP::newCash, 0);
}

TEST_F(Glue, RewardedAvailabilityStaysTrueAfterTheFirstLoad) {
    auto* controller = Make<RewardedAdsController>("RewardedAdsController");
    EXPECT_TRUE(controller->isRewardedAvailable());
    Firebasecall::Rewrded_Ads_Status = true;
    MaxAdsManager::Insatance->ShowRewardedAd(nullptr, "AddFreeCashMainMenu");
    // No frame has run since the show, so no reload can have set it again.
    EXPECT_TRUE(controller->isRewardedAvailable()) << "not cleared by the show";
}

TEST_F(Glue, AdsCallerOnAFailurePanelPutsTheHitEffectAwayEvenWithoutAnAdvert) {
    GameObject* panel = world->CreateObject("LosePanel");
    // Kept inactive while the fields are filled, because the caller does its work when the panel
    // becomes active.
    panel->SetActive(false);
    auto* caller = panel->AddComponent<Adscaller_KT>();
    GameObject* hit = world->CreateObject("HitEffect");
    caller->hitEffect = hit;
    caller->isFailedPanel = true;
    caller->placement = "LevelFail";
    panel->SetActive(true);
    EXPECT_TRUE(Logged("Ads_Caller_LosePanel_placment_LevelFail"));
    EXPECT_EQ(Count("mediation", "show_interstitial"), 0) << "the interstitial switch is off";
    EXPECT_FALSE(hit->activeSelf());

    // Takes the manager away and brings the effect back, so the second opening has to hide it
    // again without any adverts.
    world->Destroy(MaxAdsManager::Insatance.Get());
    hit->SetActive(true);
    // Switching the panel off and on makes the caller run a second time.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(Logged("Exception: no MaxAdsManager"));
    EXPECT_FALSE(hit->activeSelf()) << "the panel sets itself up all the same";
}

} // namespace
} // namespace br::test
