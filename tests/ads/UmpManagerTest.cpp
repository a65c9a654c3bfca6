/*
 * Checks how UmpManager turns the state of the consent service into network starts, consent flags
 * and analytics events. Tests script the service through Behave(), run the world for a fixed time
 * and then read the recorded calls, the preferences and the manager's own flags. One parameterised
 * suite covers answers given in the form, another the statuses that end without a form. The last
 * tests cover a stored answer and the form's real buttons. Both networks also start once on their
 * own, so the helpers and checks count starts to tell that one from the consent step's.
 */
#include "ads/UmpManager.h"
#include "AdsFixture.h"
#include "CaseName.h"
#include "ads/GoogleAdMobController.h"
#include "ads/MaxAdsManager.h"
#include "platform/services/ConsentFormView.h"
#include "platform/store/AppPreferences.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Toggle.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/Firebasecall.h"

namespace br::test {
namespace {

using nlohmann::json;

class Consent : public AdsTest {
protected:
    // The consent step with both networks and the analytics manager beside it, run to its end.
    UmpManager* RunConsent(const json& consent) {
        Behave({{"consent", consent}});
        // Set by hand, because this fixture creates no Firebasecall object.
        Firebasecall::firebaseInitialized = true;
        Make<AnalyticsManager>("AnalyticsManager");
        Make<MaxAdsManager>("MaxAdsManager");
        Make<GoogleAdMobController>("GoogleAdMobController");
        // Created last, so the networks and the analytics manager already exist when the consent
        // step begins.
        UmpManager* ump = Make<UmpManager>("UmpManager");
        Run(4);
        return ump;
    }
    // The consent flags the networks were last started with; null when never.
    json MediationConsent() const {
        // With a single start this is the consent of the manager's own start, so a caller that
        // means the consent step's start has to check that the count is 2.
        return Count("mediation", "initialize") ? Last("mediation", "initialize").params["consent"] : json();
    }
    json DirectConsent() const {
        // The first start happens without the consent step, so only a second one counts. Until
        // then the result is null, which equals neither true nor false.
        return Count("direct", "initialize") > 1 ? Last("direct", "initialize").params["consent"] : json();
    }
    std::vector<std::string> FormEvents() const {
        std::vector<std::string> out;
        // rfind with position 0 is a starts-with test. Cutting nine characters drops "GD_Other_",
        // so "GD_Other_ConsentForm_Shown" becomes "ConsentForm_Shown".
        for (const std::string& n : Names("design"))
            if (n.rfind("GD_Other_ConsentForm_", 0) == 0) out.push_back(n.substr(9));
        return out;
    }
};

struct Answer {
    // One character per purpose, purpose 1 first; '1' is given and '0' refused.
    std::string purposes;
    std::vector<std::string> events;
    json stored; // "AdsPersonalized" afterwards (a refusal of either kind stores 0)
    // The two differ: in the cases below datastore follows purpose 1 alone, while personalised
    // needs the wider set.
    bool personalised, datastore;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Answer.
void PrintTo(const Answer& c, std::ostream* out) {
    *out << "purposes " << c.purposes;
}

class ConsentAnswer : public Consent, public ::testing::WithParamInterface<Answer> {};

TEST_P(ConsentAnswer, DecidesPersonalisedAdvertsForBothNetworks) {
    const Answer& c = GetParam();
    UmpManager* ump = RunConsent({{"status", "required"}, {"purposes", c.purposes}, {"gdprApplies", 1}});
    EXPECT_EQ(FormEvents(), c.events);
    // HasKey separates "never stored" (null) from a stored refusal (0), which GetInt alone would
    // blur.
    EXPECT_EQ(PlayerPrefs::HasKey("AdsPersonalized") ? json(PlayerPrefs::GetInt("AdsPersonalized")) : json(),
              c.stored);
    EXPECT_EQ(ump->isAdPersonalized, c.personalised);
    EXPECT_EQ(ump->datastore, c.datastore);
    const char* ad = c.personalised ? "granted" : "denied";
    // The whole object is compared, so an extra or missing key fails too. For "11000010110"
    // analytics_storage is granted while the three advert keys are denied.
    EXPECT_EQ(Last("cloud_consent", "consent").params,
              (json{{"analytics_storage", c.datastore ? "granted" : "denied"},
                    {"ad_storage", ad},
                    {"ad_user_data", ad},
                    {"ad_personalization", ad}}));
    EXPECT_EQ(Last("attribution_sharing", "third_party_sharing").params["options"][0]["value"], "1");
    EXPECT_EQ(MediationConsent(), c.personalised);
    EXPECT_EQ(DirectConsent(), c.personalised)
        << "the direct network reads the same answer from the preferences";
    // The log carries the answer at full length, even the fifteen characters of which only eleven
    // are kept.
    EXPECT_TRUE(Logged(" 1 " + c.purposes + " 2 1"));
}

// Each refusal isolates one rule. "11000010110" lacks purposes 3 and 4 and loses personalised
// adverts but keeps datastore; "01110010110" lacks purpose 1 and loses both. The purposes string
// doubles as the test name, so each row needs a different one.
INSTANTIATE_TEST_SUITE_P(
    Strings, ConsentAnswer,
    ::testing::Values(
        Answer{"11110010110", {"ConsentForm_Shown", "ConsentForm_Granted"}, 1, true, true},
        Answer{"11000010110", {"ConsentForm_Shown", "ConsentForm_Denied"}, 0, false, true},
        Answer{"01110010110", {"ConsentForm_Shown", "ConsentForm_Denied"}, 0, false, false},
        // Purpose 10 refused: neither the full nor the reduced set is given; a refusal is stored.
        Answer{"11110010100", {"ConsentForm_Shown", "ConsentForm_Denied"}, 0, false, true},
        // Too short for the decision: the purposes it lacks count as refused.
        Answer{"1111001", {"ConsentForm_Shown", "ConsentForm_Denied"}, 0, false, true},
        // Longer than the working copy: the first eleven are kept, the decision still reads 1 to 10.
        Answer{"111111111111111", {"ConsentForm_Shown", "ConsentForm_Granted"}, 1, true, true}),
    [](const ::testing::TestParamInfo<Answer>& i) { return "Purposes" + i.param.purposes; });

TEST_F(Consent, AnEmptyAnswerSkipsTheDecisionAndTheAdvertStart) {
    UmpManager* ump = RunConsent({{"status", "required"}, {"purposes", ""}});
    EXPECT_EQ(FormEvents(), std::vector<std::string>{"ConsentForm_Shown"});
    // No consent call goes out at all, not even one with everything denied.
    EXPECT_EQ(Count("cloud_consent", "consent"), 0);
    EXPECT_EQ(Count("mediation", "initialize"), 1) << "only the manager's own start";
    EXPECT_FALSE(ump->isAdPersonalized);
    EXPECT_TRUE(Logged(" 2 purposeConsents.Length0"));
}

struct Outcome {
    std::string status;
    bool updateError, formError;
    json mediation; // the consent the consent step started the mediation SDK with; null: not started
};

void PrintTo(const Outcome& c, std::ostream* out) {
    *out << c.status << (c.updateError ? ", update error" : "") << (c.formError ? ", form error" : "");
}

class ConsentOutcome : public Consent, public ::testing::WithParamInterface<Outcome> {};

TEST_P(ConsentOutcome, ShowsNoFormAndStartsTheNetworksAsTheStatusSays) {
    const Outcome& c = GetParam();
    UmpManager* ump =
        RunConsent({{"status", c.status}, {"updateError", c.updateError}, {"formError", c.formError}});
    EXPECT_EQ(FormEvents(), std::vector<std::string>{});
    // Nothing is stored even for "notRequired", where the adverts are personalised: the key
    // records an answer, not a status.
    EXPECT_FALSE(PlayerPrefs::HasKey("AdsPersonalized"));
    // Two starts mean the manager's own plus the consent step's. With one, MediationConsent()
    // would report the manager's own flag, so null stands in for "not started".
    EXPECT_EQ(Count("mediation", "initialize") == 2 ? MediationConsent() : json(), c.mediation);
    EXPECT_EQ(Count("direct", "initialize"), c.mediation.is_null() ? 1 : 2);
    // A null json compares unequal to true, so the rows without a start also expect false.
    EXPECT_EQ(ump->isAdPersonalized, c.mediation == true);
    if (c.formError) {
        EXPECT_TRUE(Logged("UMP consent form error"));
    }
}

INSTANTIATE_TEST_SUITE_P(Statuses, ConsentOutcome,
                         // Outside the regulated area nothing is asked: consent. Obtained without
                         // a stored answer: no consent is assumed.
                         ::testing::Values(Outcome{"notRequired", false, false, true},
                                           Outcome{"obtained", false, false, false},
                                           Outcome{"unknown", false, false, nullptr},
                                           Outcome{"required", true, false, nullptr},
                                           Outcome{"required", false, true, nullptr}),
                         [](const ::testing::TestParamInfo<Outcome>& i) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence CaseName. The suffixes keep the two "required" rows
                             // apart.
                             return CaseName(i.param.status + (i.param.updateError ? " update error" : "") +
                                             (i.param.formError ? " form error" : ""));
                         });

TEST_F(Consent, ALaterStartUsesTheStoredAnswer) {
    PlayerPrefs::SetInt("AdsPersonalized", 0);
    RunConsent({{"status", "obtained"}});
    EXPECT_TRUE(Logged("UMP ConsentStatus.Obtained"));
    EXPECT_EQ(MediationConsent(), false);
    // A stored answer is used without being reported to the cloud again.
    EXPECT_EQ(Count("cloud_consent", "consent"), 0);
}

// The form's own buttons, as a player in the window answers it.
class ConsentButtons : public Consent,
                       public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(ConsentButtons, StoreTheAnswerUnderTheFrameworkKeys) {
    auto [button, stored] = GetParam();
    // With autoClose off the form waits for a button, and no purposes are scripted because the
    // button has to supply them.
    Behave({{"autoClose", false}, {"consent", {{"status", "required"}, {"gdprApplies", 0}}}});
    Make<UmpManager>("UmpManager");
    Run(1.5);
    // A Ref turns empty when its object is destroyed, which the last check relies on; a raw
    // pointer would dangle.
    Ref<GameObject> form;
    for (GameObject* r : world->persistentRoots())
        if (Transform* t = r->transform().Find("ConsentForm")) form = &t->gameObject();
    ASSERT_TRUE(form);
    auto* view = form->GetComponent<ConsentFormView>();
    if (button == "Consent")
        view->Consent();
    else if (button == "DoNotConsent")
        view->DoNotConsent();
    else {
        // The purpose switches start on, so turning off the third and confirming gives
        // "11011111111".
        view->ManageOptions();
        form->transform()
            .Find("Card/Options/Purpose3/Switch")
            ->gameObject()
            .GetComponent<Toggle>()
            ->SetIsOn(false);
        view->ConfirmChoices();
    }
    Run(0.5);
    EXPECT_EQ(AppPreferences::GetString("IABTCF_PurposeConsents"), stored);
    // The default of -1 differs from the expected 0, so a key that was never written fails the
    // check.
    EXPECT_EQ(AppPreferences::GetInt("IABTCF_gdprApplies", -1), 0);
    EXPECT_TRUE(Logged("Show Form For EEa Area"));
    EXPECT_FALSE(form) << "the form is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Form, ConsentButtons,
    ::testing::Values(std::pair<std::string, std::string>{"Consent", "11111111111"},
                      std::pair<std::string, std::string>{"DoNotConsent", "00000000000"},
                      std::pair<std::string, std::string>{"ManageOptions", "11011111111"}),
    [](const ::testing::TestParamInfo<std::pair<std::string, std::string>>& i) { return i.param.first; });

} // namespace
} // namespace br::test
