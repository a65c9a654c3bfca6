/*
 * Checks what AdjustCustomEvent records for advert revenue and for data sharing choices. Each test
 * calls the component directly and then compares the names and parameters of the recorded calls.
 * Clear empties the record between steps, so that calls[0] belongs to the latest step.
 */
#include "AdsFixture.h"
#include "telemetry/AdjustCustomEvent.h"
#include "telemetry/Firebasecall.h"

namespace br::test {
namespace {

using nlohmann::json;

class Attribution : public AdsTest {
protected:
    AdjustCustomEvent* adjust = Make<AdjustCustomEvent>("AdjustCustomEvent");
};

TEST_F(Attribution, DirectRevenueIsTheSinglePrecisionQuotientInDollars) {
    struct Case {
        int64_t micros;
        std::string currency;
        double revenue;
        std::string line;
    };
    // 250000 micros divided by a million is 0.25, which a float holds exactly. 2500 micros is
    // 0.0025, which it cannot hold; the nearest float, widened to double, is
    // 0.0024999999441206455. The first case also passes EUR, yet the record is expected to say
    // USD.
    for (const Case& c : {Case{250000, "EUR", 0.25, "Revenue_ADmob0.25"},
                          Case{2500, "USD", 0.0024999999441206455, "Revenue_ADmob0.0024999999441206455"}}) {
        Clear();
        adjust->SendAdmobRevEvent({c.micros, c.currency, AdValue::PrecisionType::Precise});
        EXPECT_EQ(Names(), std::vector<std::string>{"attribution_revenue:admob_sdk"});
        EXPECT_EQ(calls[0].params, (json{{"source", "admob_sdk"},
                                         {"revenue", c.revenue},
                                         {"currency", "USD"},
                                         {"network", nullptr},
                                         {"unit", nullptr}}));
        EXPECT_EQ(calls[0].params["revenue"].get<double>(), c.revenue) << "exactly";
        EXPECT_TRUE(Logged(c.line));
    }
}

TEST_F(Attribution, MediationRevenueSendsItsImpressionOnlyOnceAnalyticsAreReady) {
    // The same info is sent three times: before analytics are ready, once they are, and with
    // another network name. The attribution record is expected each time, the cloud impression
    // only the second time.
    MaxAdInfo info{"0a1b2c3d4e5f6071", "REWARDED", "TestNetwork", "", 0.01};
    adjust->SendMaxRevEvent(info);
    EXPECT_EQ(Names(), std::vector<std::string>{"attribution_revenue:applovin_max_sdk"});
    // The expected unit joins the advert format to a placeholder, and the identifier given in info
    // does not appear.
    EXPECT_EQ(calls[0].params["unit"], "REWARDED_<mediation.interstitial>")
        << "unit identifiers never reach a record";
    Firebasecall::firebaseInitialized = true;
    Clear();
    adjust->SendMaxRevEvent(info);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"attribution_revenue:applovin_max_sdk", "cloud:ad_impression"}));
    // Analytics are still ready here, so the network name alone accounts for the missing cloud
    // impression.
    info.networkName = "Google AdMob";
    Clear();
    adjust->SendMaxRevEvent(info);
    EXPECT_EQ(Names(), std::vector<std::string>{"attribution_revenue:applovin_max_sdk"});
}

TEST_F(Attribution, DataSharingOptionsCarryTheChoice) {
    // The first argument is expected back as the "eea" value. The false becomes "0" in both
    // remaining options and 0 in the two fields checked below.
    adjust->AdjustUpdateOption("1", false);
    EXPECT_EQ(Last("attribution_sharing", "third_party_sharing").params["options"],
              (json{{{"partner", "google_dma"}, {"key", "eea"}, {"value", "1"}},
                    {{"partner", "google_dma"}, {"key", "ad_personalization"}, {"value", "0"}},
                    {{"partner", "google_dma"}, {"key", "ad_user_data"}, {"value", "0"}}}));
    EXPECT_EQ(adjust->AdsPersonalized, 0);
    EXPECT_EQ(adjust->AdUserData, 0);
    EXPECT_EQ(AdjustCustomEvent::Instance.Get(), adjust);
    // Created while the first component still exists, which shows that the slot is overwritten and
    // not merely filled when empty.
    auto* newer = Make<AdjustCustomEvent>("AdjustCustomEvent2");
    EXPECT_EQ(AdjustCustomEvent::Instance.Get(), newer) << "the newest takes the slot";
}

} // namespace
} // namespace br::test
