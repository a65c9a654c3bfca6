#include "AdsFixture.h"
#include "platform/services/Browser.h"
#include "platform/services/Deployment.h"
#include "platform/services/StandInBehaviour.h"
#include "platform/services/StandInContext.h"
#include "platform/services/StandIns.h"

namespace br::test {
namespace {

using nlohmann::json;

TEST_F(AdsTest, AFaultyServicesBlockNamesTheKeyAndChangesNothing) {
    struct Case {
        json block;
        std::string error;
    };
    // Each error begins with the dotted path of the faulty key. The array stands for the whole
    // block, so its path is empty and the message starts at the colon.
    for (const Case& c : std::vector<Case>{
             {{{"mediation", {{"rewarded", {{"fil", true}}}}}}, "mediation.rewarded.fil: unknown key"},
             {{{"consent", {{"status", "maybe"}}}}, "consent.status: expected one of its names"},
             {{{"consent", {{"purposes", "11x"}}}}, "consent.purposes: expected a text of 0s and 1s"},
             {{{"remote", {{"values", {{"Inter_ad_status", true}}}}}},
              "remote.values: expected an object of texts"},
             {{{"direct", {{"latency", -1}}}}, "direct.latency: expected a number from 0"},
             {{{"network", {{"online", "sometimes"}}}}, "network.online: expected true, false or \"device\""},
             {{{"clock", "real"}}, "clock: the stand-ins' clock is chosen when they connect"},
             {json::array(), ": expected an object"},
         }) {
        SCOPED_TRACE(c.block.dump());
        json good = {{"mediation", {{"latency", 3}}}};
        json block = c.block.is_object() ? json(good) : c.block;
        // update replaces whole top-level keys: the "consent" case keeps latency 3 beside its
        // fault, while the "mediation" case has its own object in place of the good one.
        if (c.block.is_object()) block.update(c.block);
        std::string error;
        ApplyStandInSettings(*world, block, error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(StandInBehaviour::Current().mediation.latency, 0.5)
            << "the good part of a faulty block is not applied";
    }
    std::string error;
    ApplyStandInSettings(*world, {{"mediation", {{"latency", 3}}}, {"_comment", "keys with _ are comments"}},
                         error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(StandInBehaviour::Current().mediation.latency, 3);
}

TEST_F(AdsTest, RunsOnASimulatedClockPutTheStandInsOnItWhateverTheSettingsSay) {
    // Headless runs and screenshots step the frames by a fixed time, far faster than the machine's
    // clock: an advert closing after a real second would hold a headless run for many thousand frames.
    world->settings()["standIns"] = {{"clock", "real"}, {"mediation", {{"latency", 3}}}};
    struct Case {
        StandInMode mode;
        StandInClock clock;
        double latency;
    };
    // The order matters: Scenario comes after two modes that set the latency to 3, so 0.5 shows
    // that connecting also drops what an earlier connection applied.
    for (const Case& c : std::vector<Case>{{StandInMode::Play, StandInClock::Real, 3},
                                           {StandInMode::PlaySimulated, StandInClock::Game, 3},
                                           {StandInMode::Scenario, StandInClock::Game, 0.5}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ConnectStandIns(*world, c.mode);
        EXPECT_EQ(StandInContext::Get().clock(), c.clock);
        EXPECT_EQ(StandInBehaviour::Current().mediation.latency, c.latency)
            << "the settings' block applies in play";
    }
    ConnectStandIns(*world, StandInMode::Scenario);
}

TEST_F(AdsTest, DeploymentValuesGiveWayToTheirNames) {
    EXPECT_EQ(Deployment::Redact(std::string("INTER_0a1b2c3d4e5f6071")), "INTER_<mediation.interstitial>");
    // Redaction goes down into nested objects and arrays and changes the texts there, leaving the
    // keys as they are.
    EXPECT_EQ(
        Deployment::Redact(json{{"units", {"2c3d4e5f60718293", "ca-app-pub-0000000000000000/1000000004"}}}),
        (json{{"units", {"<mediation.banner>", "<direct.rewarded>"}}}))
        << "a value two settings share takes the first name";
    EXPECT_EQ(Deployment::Redact(std::string("LevelFail")), "LevelFail");
}

TEST_F(AdsTest, DeploymentValuesOfAnyLengthStayOutOfTheRecords) {
    // The privacy address goes to the browser and is recorded by its setting's name only.
    Services::Web().OpenURL(Deployment::Value(*world, "privacyPolicyUrl"));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().sink, "browser");
    EXPECT_EQ(calls.back().name, "<privacyPolicyUrl>");

    // The edit is made on a copy, so the world's own settings stay as they were and can be learned
    // again at the end.
    json settings = world->settings();
    settings["deployment"]["consentTestDevice"] = "ab1";
    Deployment::Learn(settings);
    EXPECT_EQ(Deployment::Redact(std::string("ab1")), "<consentTestDevice>");
    // The blank and the comma bound "ab1" here, so it is replaced; in "tab1x" letters touch it on
    // both sides and it stays.
    EXPECT_EQ(Deployment::Redact(std::string("device ab1, ok")), "device <consentTestDevice>, ok");
    EXPECT_EQ(Deployment::Redact(std::string("tab1x")), "tab1x") << "a short value inside a word is a word";
    Deployment::Learn(world->settings());
}

} // namespace
} // namespace br::test
