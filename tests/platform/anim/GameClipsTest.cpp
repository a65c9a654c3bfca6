#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/AnimDataCheck.h"
#include "platform/engine/Log.h"

namespace br::test {
namespace {

constexpr float kDt = 1 / 60.f;

TEST(GameClipsTest, EveryClipAndControllerOfTheGameLoads) {
    RegisterAnimTestTypes();
    World w;
    std::vector<DataError> errors;
    CheckAnimationData(w, errors);
    for (auto& e : errors)
        ADD_FAILURE() << e.ToString();
}

// Each controller of the game, driven as the game drives it: the state it reaches and the
// calls its clips make on the character.
TEST(GameClipsTest, ControllersReachTheirStatesAndCallTheGamesMethods) {
    RegisterAnimTestTypes();
    struct Expect {
        const char* method;
        int calls;
    };
    struct Case {
        const char* controller;
        std::vector<const char*> set; // parameters set true
        bool pulse;                   // cleared again after one animation step (the get-up flags)
        int layer;
        const char* state; // 0.3 s after setting
        float seconds;     // then run this long
        const char* finalState;
        std::vector<Expect> calls;
    };
    const Case cases[] = {
        {"player", {"Run"}, false, 0, "Run", 2, "Run", {}},
        {"player", {"Throw"}, false, 1, "Throw", 1, "Empty", {{"ResetThrowAnim", 1}}},
        {"player", {"Jump"}, false, 0, "Jump", 1, "Jump", {}},
        {"player", {"Win"}, false, 0, "Win", 2, "Cheer", {{"WinFunction", 1}}},
        {"camera", {"Fall"}, false, 0, "Fall", 2, "Fall", {}},
        {"enemy", {"IsWalk"}, false, 0, "Walk", 2, "Walk", {}},
        {"enemy", {"IsWalk", "IsAttack"}, false, 0, "Attack", 2.1f, "Attack", {{"DamagePlayer", 2}}},
        {"enemy", {"IsShoot"}, false, 0, "Shoot", 3, "Idle", {{"ShootBullet", 1}}},
        {"enemy",
         {"GetUpFromBack"},
         true,
         0,
         "GetUpFromBack",
         3,
         "Idle",
         {{"PlayRandomClip", 1}, {"ResetToWalking", 1}}},
        {"enemy",
         {"GetUpFromBelly"},
         true,
         0,
         "GetUpFromBelly",
         3,
         "Idle",
         {{"PlayRandomClip", 1}, {"ResetToWalking", 1}}},
        {"civilian", {}, false, 0, "Idle", 1, "Idle", {}},
        {"civilian_cheer", {}, false, 0, "Cheer", 1, "Cheer", {}},
        {"civilian_run", {}, false, 0, "Run", 1, "Run", {}},
        {"captive", {"saveme"}, false, 0, "SaveMe", 1, "SaveMe", {}},
        {"cage", {}, false, 0, "Open", 1, "Open", {}},
        {"needle", {}, false, 0, "Swing", 1, "Swing", {}},
        {"needle_pin", {}, false, 0, "Pulse", 1, "Pulse", {}},
        {"loading_image", {}, false, 0, "Spin", 1, "Spin", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + (c.set.empty() ? "" : std::string(" ") + c.set.back()));
        World w;
        LogCapture log;
        GameObject* o = MakeHumanoid(w, "Character");
        auto* probe = o->AddComponent<EventProbe>();
        auto* a = o->AddComponent<Animator>();
        a->controller = c.controller;
        w.Frame(kDt);
        for (const char* p : c.set)
            a->SetBool(p, true);
        w.Frame(kDt);
        if (c.pulse)
            for (const char* p : c.set)
                a->SetBool(p, false);
        for (int i = 0; i < 17; ++i)
            w.Frame(kDt);
        EXPECT_EQ(a->CurrentState(c.layer), c.state);
        for (int i = 0, n = static_cast<int>(c.seconds / kDt); i < n; ++i)
            w.Frame(kDt);
        EXPECT_EQ(a->CurrentState(c.layer), c.finalState);
        for (const Expect& e : c.calls)
            EXPECT_EQ(probe->CountOf(e.method), e.calls) << e.method;
        EXPECT_EQ(probe->calls.size(), [&] {
            size_t n = 0;
            for (const Expect& e : c.calls)
                n += static_cast<size_t>(e.calls);
            return n;
        }()) << "unexpected calls";
        for (auto& l : log.Lines())
            EXPECT_NE(l.level, LogLevel::Warning) << l.text;
    }
}

// A tap right after a release throws again at once, and a tap before it throws only one knife.
TEST(GameClipsTest, ThrowsFollowTheirTapsOneKnifePerRelease) {
    RegisterAnimTestTypes();
    World w;
    GameObject* o = MakeHumanoid(w, "Player");
    auto* probe = o->AddComponent<EventProbe>();
    auto* a = o->AddComponent<Animator>();
    a->controller = "player";
    a->SetBool("Run", true);
    w.Frame(kDt);
    a->SetBool("Throw", true);
    for (int i = 0; i < 12; ++i)
        w.Frame(kDt);
    a->SetBool("Throw", true); // a second tap before the release changes nothing
    for (int i = 0; i < 12; ++i)
        w.Frame(kDt);
    ASSERT_EQ(probe->CountOf("ResetThrowAnim"), 1); // released at 0.28 s
    a->SetBool("Throw", true);                      // a tap at 0.4 s, during the follow-through
    for (int i = 0; i < 24; ++i)
        w.Frame(kDt);
    EXPECT_EQ(probe->CountOf("ResetThrowAnim"), 2);
    EXPECT_LT(probe->calls[1].time - probe->calls[0].time, 0.5);
    EXPECT_EQ(a->CurrentState(0), "Run"); // the legs kept running
}

// The payout reads the needle's local rotation: one swing must cross every multiplier band.
TEST(GameClipsTest, TheNeedleSwingsThroughEveryMultiplierBand) {
    RegisterAnimTestTypes();
    World w;
    GameObject* needle = w.CreateObject("Needle");
    needle->AddComponent<Animator>()->controller = "needle";
    float lo = 1, hi = -1;
    bool middle = false;
    for (int i = 0; i < 100; ++i) {
        w.Frame(kDt);
        float z = needle->transform().localRotation().z;
        lo = std::min(lo, z);
        hi = std::max(hi, z);
        middle = middle || (z > -0.2f && z < 0.17f);
    }
    EXPECT_LT(lo, -0.59f);
    EXPECT_GT(hi, 0.58f);
    EXPECT_TRUE(middle);
}

} // namespace
} // namespace br::test
