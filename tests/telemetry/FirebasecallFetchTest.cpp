/*
 * Checks how remote configuration values reach the static switches of Firebasecall, and when they
 * must stay as they were. A test first scripts the outside services with Behave, then creates the
 * component with Make and lets time pass with Run, so the first fetch already meets the scripted
 * answer. The outcome is read from log lines and from a snapshot of all eleven switches, compared
 * as a whole. The switches are statics, so the table of remote cases writes its own starting state
 * before the component exists.
 */
#include "AdsFixture.h"
#include "CaseName.h"
#include "platform/services/Services.h"
#include "telemetry/Firebasecall.h"

namespace br::test {
namespace {

using nlohmann::json;

// The switches in table order, for comparing whole states.
struct Switches {
    // Positions follow the order of the list in Now(): b[3] is the banner switch, b[7] the
    // MaxBanner one. The brace lists of the cases depend on this order.
    bool b[8];
    double rate, frequency, delay;
    static Switches Now() {
        return {{Firebasecall::Inter_Ads_Status, Firebasecall::Rewrded_Ads_Status,
                 Firebasecall::Rewrded_inter_Ads_Status, Firebasecall::Banner_Ads_Status,
                 Firebasecall::MRectBanner_Ads_Status, Firebasecall::Appopen_Ads_Status,
                 Firebasecall::StaticInter_Ads_Status, Firebasecall::MaxBanner_Ads_Status},
                Firebasecall::rateUs_value,
                Firebasecall::Frequency_Count,
                Firebasecall::addDeleyTime};
    }
    bool operator==(const Switches& o) const {
        // Exact comparison of doubles works here because the expected values, such as 45.5 and 10,
        // have exact binary forms.
        return std::equal(b, b + 8, o.b) && rate == o.rate && frequency == o.frequency && delay == o.delay;
    }
};

// GoogleTest prints both sides of a failed EXPECT_EQ through this operator. The booleans come out
// as one run of digits, so kEarlier reads "00001111 rate 4 frequency 2 delay 7".
std::ostream& operator<<(std::ostream& out, const Switches& s) {
    for (bool v : s.b)
        out << v;
    return out << " rate " << s.rate << " frequency " << s.frequency << " delay " << s.delay;
}

// Every key of the remote side, each defined as the same text.
json AllKeys(const std::string& booleans, const std::string& numbers) {
    // Starts as JSON null and becomes an object at the first assignment by key.
    json v;
    for (const char* k :
         {"Inter_ad_status", "Rewarded_ad_status", "Rewarded_inter_ad_status", "Banner_ad_status",
          "MRectBanner_ad_status", "Appopen_ad_status", "StaticInter_ad_status", "MaxBanner_ads_status"})
        v[k] = booleans;
    for (const char* k : {"Rate_Us_Check", "Frequency_Count", "addDeleyTime"})
        v[k] = numbers;
    return v;
}

struct RemoteCase {
    std::string name;
    json values;
    Switches before, after;
};

// Shows the case by its name in GoogleTest messages instead of a dump of its bytes.
void PrintTo(const RemoteCase& c, std::ostream* out) {
    *out << c.name;
}

class RemoteValues : public AdsTest, public ::testing::WithParamInterface<RemoteCase> {};

// Also the expected state after a failed fetch. Its rate of 0 differs from the default of 10, so a
// default applied by mistake would show.
const Switches kStart{{false, false, false, false, false, false, false, false}, 0, 0, 0};
// A state no starting or remote value of these cases produces, to see what a fetch leaves alone.
const Switches kEarlier{{false, false, false, false, true, true, true, true}, 4, 2, 7};

// Values are applied one by one, and the first text that does not convert ends the copying:
// switches before it have their new value, it and those after it keep the old one. That is why
// each case carries a state before and a state after.
TEST_P(RemoteValues, AreCopiedInTableOrderUntilOneDoesNotConvert) {
    const RemoteCase& c = GetParam();
    Switches s = c.before;
    // Puts the statics into the case's earlier state by hand, in the same order as Now() reads
    // them.
    Firebasecall::Inter_Ads_Status = s.b[0], Firebasecall::Rewrded_Ads_Status = s.b[1],
    Firebasecall::Rewrded_inter_Ads_Status = s.b[2];
    Firebasecall::Banner_Ads_Status = s.b[3], Firebasecall::MRectBanner_Ads_Status = s.b[4],
    Firebasecall::Appopen_Ads_Status = s.b[5];
    Firebasecall::StaticInter_Ads_Status = s.b[6], Firebasecall::MaxBanner_Ads_Status = s.b[7];
    Firebasecall::rateUs_value = s.rate, Firebasecall::Frequency_Count = s.frequency,
    Firebasecall::addDeleyTime = s.delay;
    Behave({{"remote", {{"values", c.values}}}});
    Make<Firebasecall>("Firebasecall");
    Run(3);
    EXPECT_TRUE(Logged("Fetch completed successfully!"));
    // The expected text breaks off before the seconds, so the exact moment of the fetch within the
    // first minute does not matter.
    EXPECT_TRUE(Logged("Remote data loaded and ready (last fetch time 2024-01-01 00:00:"));
    EXPECT_EQ(Switches::Now(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteValues,
    ::testing::Values(RemoteCase{"letter case and yes",
                                 {{"Inter_ad_status", "TRUE"}, {"Rewarded_ad_status", "yes"}},
                                 kStart,
                                 {{true, true, false, false, false, false, false, false}, 10, 0, 0}},
                      RemoteCase{"every boolean spelling",
                                 {{"Inter_ad_status", "On"},
                                  {"Rewarded_ad_status", "t"},
                                  {"Rewarded_inter_ad_status", "Y"},
                                  {"Banner_ad_status", "1"},
                                  {"MRectBanner_ad_status", "off"},
                                  {"Appopen_ad_status", "F"},
                                  {"StaticInter_ad_status", "n"},
                                  {"MaxBanner_ads_status", ""},
                                  {"addDeleyTime", "30"}},
                                 kEarlier,
                                 {{true, true, true, true, false, false, false, false}, 10, 0, 30}},
                      RemoteCase{"a boolean that does not convert stops the rest",
                                 [] {
                                     // Starts from a full set of convertible values and spoils
                                     // only the fourth. The first three switches turn true and the
                                     // banner stays false. The last four were true already, so it
                                     // is the numbers, still 4, 2 and 7 instead of 5, that show
                                     // the copying stopped.
                                     json v = AllKeys("true", "5");
                                     v["Banner_ad_status"] = "maybe";
                                     return v;
                                 }(),
                                 kEarlier,
                                 {{true, true, true, false, true, true, true, true}, 4, 2, 7}},
                      RemoteCase{"a number that does not convert stops the rest",
                                 [] {
                                     // The rate is the first number after the eight booleans. All
                                     // booleans are therefore true at the end, while the rate,
                                     // frequency and delay keep 4, 2 and 7.
                                     json v = AllKeys("true", "5");
                                     v["Rate_Us_Check"] = "ten";
                                     return v;
                                 }(),
                                 kEarlier,
                                 {{true, true, true, true, true, true, true, true}, 4, 2, 7}},
                      RemoteCase{"nothing defined: defaults fill two keys, the delay keeps its value",
                                 json::object(),
                                 kEarlier,
                                 {{false, false, false, false, false, false, false, false}, 10, 0, 7}},
                      RemoteCase{"1.0 is exactly 1, the paced mode",
                                 {{"Frequency_Count", "1.0"}, {"addDeleyTime", " 45.5 "}},
                                 kStart,
                                 {{false, false, false, false, false, false, false, false}, 10, 1, 45.5}},
                      RemoteCase{"a comma is no decimal point",
                                 {{"Rate_Us_Check", "7"}, {"Frequency_Count", "0,5"}},
                                 kEarlier,
                                 {{false, false, false, false, false, false, false, false}, 7, 2, 7}}),
    [](const ::testing::TestParamInfo<RemoteCase>& i) { return CaseName(i.param.name); });

// The scripted remote side and the log lines its fetch must leave behind.
struct FetchFailure {
    json remote;
    std::vector<std::string> lines;
};

void PrintTo(const FetchFailure& c, std::ostream* out) {
    *out << c.remote.dump();
}

class FailedFetch : public AdsTest, public ::testing::WithParamInterface<FetchFailure> {};

// A fetch that brings no usable result must leave the whole state at kStart.
TEST_P(FailedFetch, ChangesNoSwitch) {
    Behave({{"remote", GetParam().remote}});
    Make<Firebasecall>("Firebasecall");
    Run(3);
    for (const std::string& line : GetParam().lines)
        EXPECT_TRUE(Logged(line)) << line;
    EXPECT_FALSE(Logged("Remote data loaded"));
    // Compares the numbers too: the rate must still be 0, so not even the default of 10 was filled
    // in.
    EXPECT_EQ(Switches::Now(), kStart);
}

// The "failure" case offers convertible values for every key, so unchanged switches prove that
// they were ignored. In the "pending" case the fetch reports completion, yet the status behind it
// is still pending and nothing is loaded.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FailedFetch,
    ::testing::Values(FetchFailure{{{"fetch", "failure"}, {"values", AllKeys("true", "1")}},
                                   {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
                      FetchFailure{
                          {{"fetch", "throttled"}},
                          {"Fetch encountered an error.", "Fetch throttled until 2024-01-01 01:00:"}},
                      FetchFailure{{{"fetch", "pending"}},
                                   {"Fetch completed successfully!", "Latest Fetch call still pending."}},
                      FetchFailure{{{"fetch", "cancelled"}}, {"Fetch canceled."}}),
    [](const ::testing::TestParamInfo<FetchFailure>& i) {
        // Names each case after its scripted outcome, for example "fetch throttled" before
        // CaseName turns it into a test name.
        return CaseName("fetch " + i.param.remote["fetch"].get<std::string>());
    });

TEST_F(AdsTest, NoNetworkAtStartKeepsTheStartingValues) {
    // The values on offer would switch everything on, so a switch that stays off means the fetch
    // did not get through.
    Behave({{"network", {{"online", false}}}, {"remote", {{"values", AllKeys("true", "1")}}}});
    Make<Firebasecall>("Firebasecall");
    Run(3);
    EXPECT_TRUE(Logged("Fetch failed for unknown reason"));
    EXPECT_FALSE(Firebasecall::Inter_Ads_Status);
    EXPECT_FALSE(Firebasecall::Rewrded_Ads_Status);
    EXPECT_TRUE(Firebasecall::firebaseInitialized) << "analytics start all the same";
}

TEST_F(AdsTest, UnavailableServicesKeepAnalyticsOffForGood) {
    Behave({{"remote", {{"available", false}, {"values", AllKeys("true", "1")}}}});
    // The pointer is kept to send an event by hand after the failed start.
    Firebasecall* f = Make<Firebasecall>("Firebasecall");
    Run(3);
    EXPECT_TRUE(Logged("Could not resolve all Firebase dependencies: UnavailableOther"));
    EXPECT_EQ(f->dependencyStatus, DependencyStatus::UnavailableOther);
    EXPECT_FALSE(Firebasecall::firebaseInitialized);
    // With firebaseInitialized still false the event must be dropped, so the count of recorded
    // cloud events stays at zero.
    f->Event("LevelFail");
    EXPECT_EQ(Count("cloud", "LevelFail"), 0);
    EXPECT_EQ(Switches::Now(), kStart);
}

// Five requests in an hour are let through and the sixth is refused. The component's own start
// makes the first, the loop makes five more, so its last call is the one throttled.
TEST_F(AdsTest, TooManyFetchesInAnHourAreThrottled) {
    Behave({{"remote", {{"values", {{"Inter_ad_status", "true"}}}}}});
    Firebasecall* f = Make<Firebasecall>("Firebasecall");
    Run(2);
    // The switch must be on here, or its turning off below would prove nothing.
    ASSERT_TRUE(Firebasecall::Inter_Ads_Status);
    Behave({{"remote", {{"values", {{"Inter_ad_status", "false"}}}}}});
    for (int i = 0; i < 5; ++i) {
        f->FetchFireBase();
        // Gives each fetch a second to finish and be applied before the next one is asked for.
        Run(1);
    }
    // The first request went out half a second into the run (the clock starts at midnight).
    EXPECT_TRUE(Logged("Fetch throttled until 2024-01-01 01:00:00")) << "an hour after the first of the five";
    EXPECT_FALSE(Firebasecall::Inter_Ads_Status) << "the four fetches before were applied";
    // The remote side now says true again. Had this request got through, the switch would turn on,
    // so its staying off shows the refusal.
    Behave({{"remote", {{"values", {{"Inter_ad_status", "true"}}}}}});
    f->FetchFireBase();
    Run(1);
    EXPECT_FALSE(Firebasecall::Inter_Ads_Status) << "still throttled";
}

TEST_F(AdsTest, AnalyticsStartBeforeTheFetch) {
    Make<Firebasecall>("Firebasecall");
    Run(3);
    // Compares the full list of recorded calls, so order counts and an extra call fails the test
    // as well. No remote values are scripted, since only the analytics start matters here.
    EXPECT_EQ(Names(), (std::vector<std::string>{"cloud_collection:enabled", "cloud_property:sign_up_method",
                                                 "cloud:level_start"}));
    EXPECT_EQ(Last("cloud_property", "sign_up_method").params["value"], "Google");
    EXPECT_TRUE(Firebasecall::firebaseInitialized);
}

} // namespace
} // namespace br::test
