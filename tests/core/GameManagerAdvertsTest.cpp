// The adverts the play-scene manager asks for: the restart's interstitial and the rewarded
// advert whose reward grants nothing.
#include "AdsFixture.h"
#include "ads/MaxAdsManager.h"
#include "core/GameManager.h"
#include "platform/store/PlayerPrefs.h"
#include "telemetry/Firebasecall.h"

namespace br::test {
namespace {

using nlohmann::json;

class GameManagerAdverts : public AdsTest {
protected:
    // A started mediation manager whose first loads have finished, and a play-scene manager.
    void SetUp() override {
        Firebasecall::firebaseInitialized = true;
        Make<Firebasecall>("Firebasecall");
        Make<MaxAdsManager>("MaxAdsManager");
        Run(1.5);
        gm = Make<GameManager>("GameManager");
    }
    GameManager* gm = nullptr;
};

TEST_F(GameManagerAdverts, RestartLevelAsksForTheLevelFailInterstitial) {
    Firebasecall::Inter_Ads_Status = true;
    gm->RestartLevel();
    EXPECT_EQ(Count("mediation", "show_interstitial"), 1);
    EXPECT_EQ(Count("design", "Max_Inter_Show_LevelFail"), 1);
}

TEST_F(GameManagerAdverts, Rewared2xShowsTheStoreRewardedAdvertAndGrantsNothing) {
    Firebasecall::Rewrded_Ads_Status = true;
    int cash = PlayerPrefs::GetInt("cash", 50);
    gm->Rewared2x();
    EXPECT_EQ(Last("mediation", "show_rewarded").params["placement"], "UnlockKnifeOnRewardedStore");
    EXPECT_EQ(Count("design", "Max_Rewarded_Show_UnlockKnifeOnRewardedStore"), 1);
    Run(3); // the reward arrives and its callback runs
    EXPECT_EQ(PlayerPrefs::GetInt("cash", 50), cash);
}

} // namespace
} // namespace br::test
