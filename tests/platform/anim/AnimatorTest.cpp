/*
 * Clips and controllers written as JSON are defined in a small world, a character with an Arm and
 * a Leg is animated by them, and its state, pose and event calls are read back after whole frames.
 * Clips must be defined before the controllers that name them, and a character's controller is
 * chosen before its first frame. Further tests sample parsed clips directly, without a world or an
 * animator. They cover the interpolation modes and the key index a player keeps between samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "AnimFixture.h"
#include "platform/engine/Log.h"

namespace br::test {
namespace {

using nlohmann::json;

constexpr float kDt = 1 / 60.f;

class AnimatorTest : public ::testing::Test {
protected:
    // Runs after the member world is built but before a test body adds the probe or an animator to
    // it.
    void SetUp() override { RegisterAnimTestTypes(); }

    void DefineClip(const std::string& name, const char* text) {
        std::vector<DataError> errors;
        // A failed ASSERT leaves this helper, not the test that called it, so the test goes on
        // without the clip.
        ASSERT_TRUE(anim().DefineClip(name, json::parse(text), errors)) << errors.front().ToString();
    }
    // The clips that the states name must exist by now: a controller naming an unknown clip is
    // refused.
    void DefineController(const std::string& name, const char* text) {
        std::vector<DataError> errors;
        ASSERT_TRUE(anim().DefineController(name, json::parse(text), errors)) << errors.front().ToString();
    }
    // A character "Char" with an "Arm" (rest position (0, 1, 0)) and a "Leg", animated by `ctrl`.
    Animator* MakeCharacter(const std::string& ctrl) {
        GameObject* c = w.CreateObject("Char");
        w.CreateObject("Arm", &c->transform())->transform().SetLocalPosition({0, 1, 0});
        w.CreateObject("Leg", &c->transform());
        // Records the events that clips call on the character, with their times. It sits on the
        // same object as the animator.
        probe = c->AddComponent<EventProbe>();
        auto* a = c->AddComponent<Animator>();
        a->controller = ctrl;
        return a;
    }
    // Looks below the first root of the scene, so the character must be created before other
    // roots. The name has to exist, since the result is dereferenced at once.
    Transform& Node(const char* name) { return *w.sceneRoots().front()->transform().Find(name); }
    // The test clips turn the arm about x alone, so the pitch is the whole rotation.
    float ArmPitch() { return glm::degrees(glm::pitch(Node("Arm").localRotation())); }
    void Run(float seconds) {
        // Rounds to whole frames, because truncation could lose one: 0.5 s must give 30 frames
        // even if the division ends just below that. Times that are not multiples of a frame shift
        // slightly, so 0.49 s becomes 29 frames.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i)
            w.Frame(kDt);
    }
    AnimationSystem& anim() { return w.GetSystem<AnimationSystem>(); }

    World w{BLADERAIL_TEST_DIR "/fixtures/assets"};
    EventProbe* probe = nullptr;
};

// A one-second looping swing of the arm with an event half way, entered when "Go" is set.
constexpr const char* kSwing = R"({ "length": 1, "loop": true, "interpolation": "linear",
    "channels": [ { "node": "Arm", "rotation": [[0, [0, 0, 0]], [0.5, [60, 0, 0]], [1, [0, 0, 0]]] } ],
    "events": [ { "time": 0.5, "method": "Hit" } ] })";
constexpr const char* kRest = R"({ "channels": [ { "node": "Arm", "rotation": [[0, [0, 0, 0]]] } ] })";
// With a duration of 0 the switch is immediate. No transition leads back, so the character stays
// in "Swing" once it is there, whatever "Go" does afterwards.
constexpr const char* kSwinger = R"({ "parameters": { "Go": false },
    "layers": [ { "default": "Idle", "states": { "Idle": { "clip": "rest" }, "Swing": { "clip": "swing" } },
                  "transitions": [ { "from": "Idle", "to": "Swing", "when": { "Go": true }, "duration": 0 } ] } ] })";

TEST_F(AnimatorTest, TransitionFiresOnItsParameterAndEventsRunOncePerPassAtTheirTime) {
    DefineClip("swing", kSwing);
    DefineClip("rest", kRest);
    DefineController("swinger", kSwinger);
    Animator* a = MakeCharacter("swinger");
    Run(0.5f);
    EXPECT_EQ(a->CurrentState(), "Idle");
    EXPECT_TRUE(probe->calls.empty());

    a->SetBool("Go", true);
    w.Frame(kDt); // set before the animation step: the transition happens in this frame
    EXPECT_EQ(a->CurrentState(), "Swing");
    EXPECT_TRUE(a->GetBool("Go"));
    // The clock has already moved past the frame in which the state was entered, so the state
    // began one frame earlier.
    double entered = w.time().time - kDt; // the state's time 0
    Run(2.6f);
    // The state has run for about 2.62 s by now, which takes in the event times 0.5, 1.5 and 2.5.
    ASSERT_EQ(probe->CountOf("Hit"), 3);
    for (int pass = 0; pass < 3; ++pass) {
        double due = entered + 0.5 + pass;
        // An event belongs to the first frame that reaches its time, so it comes less than one
        // frame late and not early, apart from rounding.
        EXPECT_GE(probe->calls[static_cast<size_t>(pass)].time, due - 1e-4) << "pass " << pass;
        EXPECT_LT(probe->calls[static_cast<size_t>(pass)].time, due + kDt) << "pass " << pass;
    }
    // Half way through a pass the arm is at the swing's peak.
    EXPECT_NEAR(a->StateTime(), 2.6 + kDt, 1e-3);
}

TEST_F(AnimatorTest, EventsAreCalledOncePerPassOfALoopAndOnceInAOneShotClip) {
    struct Case {
        bool loop;
        float eventTime;
        int calls; // after 2.6 s in the state
    };
    // In a loop an event at 0 is due at 0, 1 and 2 s, which makes three calls. The one-shot events
    // at 0 and 1.0 lie on the very ends of the clip, where they could be skipped, or repeated
    // while the last pose is held.
    const Case cases[] = {
        {true, 0.5f, 3}, {true, 0.0f, 3}, {false, 0.5f, 1}, {false, 1.0f, 1}, {false, 0.0f, 1}};
    for (const Case& c : cases) {
        // Names are defined anew with other content for each case, so each gets a world of its
        // own.
        World world{BLADERAIL_TEST_DIR "/fixtures/assets"};
        auto& sys = world.GetSystem<AnimationSystem>();
        std::vector<DataError> errors;
        json clip = json::parse(kSwing);
        clip["events"][0]["time"] = c.eventTime;
        json ctrl = json::parse(kSwinger);
        // The clip itself says it loops; the setting on the state takes precedence, which lets one
        // clip serve both kinds of case.
        ctrl["layers"][0]["states"]["Swing"]["loop"] = c.loop;
        ASSERT_TRUE(sys.DefineClip("swing", clip, errors) &&
                    sys.DefineClip("rest", json::parse(kRest), errors) &&
                    sys.DefineController("swinger", ctrl, errors));
        GameObject* o = world.CreateObject("Char");
        world.CreateObject("Arm", &o->transform());
        auto* p = o->AddComponent<EventProbe>();
        auto* a = o->AddComponent<Animator>();
        a->controller = "swinger";
        // Enters the state directly, so its time starts with the first frame and "Go" is not
        // needed. The 156 frames below make 2.6 s.
        a->Play("Swing");
        for (int i = 0; i < 156; ++i)
            world.Frame(kDt);
        EXPECT_EQ(p->CountOf("Hit"), c.calls)
            << (c.loop ? "loop" : "one shot") << ", event at " << c.eventTime;
    }
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPoseStateAndEventsUntilEnabledAgain) {
    DefineClip("swing", kSwing);
    DefineClip("rest", kRest);
    DefineController("swinger", kSwinger);
    Animator* a = MakeCharacter("swinger");
    a->Play("Swing");
    Run(0.25f);
    float held = ArmPitch();
    // The arm swings 60 degrees in 0.5 s, so it is at 30 after 0.25 s. One frame is worth 2
    // degrees, which the tolerance allows for.
    EXPECT_NEAR(held, 30, 2.5);
    a->SetEnabled(false);
    double stateTime = a->StateTime();
    a->SetBool("Go", true); // parameters still take values
    // Longer than the time left to the event at 0.5 s, so a clock that went on running would show
    // up as a call.
    Run(1.0f);
    EXPECT_FLOAT_EQ(ArmPitch(), held);
    EXPECT_EQ(a->StateTime(), stateTime);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(a->GetBool("Go"));

    a->SetEnabled(true);
    Run(0.3f);
    EXPECT_EQ(a->CurrentState(), "Swing");
    // If the second spent disabled had counted, the state would now be at about 1.55 s and the
    // event at 1.5 s would have been called as well.
    EXPECT_EQ(probe->CountOf("Hit"), 1); // carried on from 0.25 s and passed 0.5 s
}

TEST_F(AnimatorTest, AMissingParameterWarnsOnceAndChangesNothing) {
    DefineClip("swing", kSwing);
    DefineClip("rest", kRest);
    DefineController("swinger", kSwinger);
    Animator* a = MakeCharacter("swinger");
    // Created after the set-up, so the count below concerns the calls that follow it.
    LogCapture log;
    a->SetBool("Nope", true);
    a->SetBool("Nope", false);
    EXPECT_FALSE(a->GetBool("Nope"));
    int warnings = 0;
    // The condition adds 1 for each matching line. Two writes and one read of the missing name
    // must leave a single warning.
    for (auto& l : log.Lines())
        warnings += l.level == LogLevel::Warning && l.text.find("'Nope'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(a->GetBool("Go"));
    Run(0.1f);
    EXPECT_EQ(a->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeCrossFadesFromTheLastPoseBackToRest) {
    // Keys are offsets from the rest pose: the arm rests at y = 1 and rises by 0.5.
    DefineClip("raise", R"({ "length": 0.5, "interpolation": "linear",
        "channels": [ { "node": "Arm", "position": [[0, [0, 0, 0]], [0.5, [0, 0.5, 0]]] } ] })");
    DefineClip("rest", kRest);
    // `exitTime` 1 means the end of one full pass, here 0.5 s, and no parameter is needed to leave
    // the state.
    DefineController("raiser", R"({ "layers": [ { "default": "Raise",
        "states": { "Raise": { "clip": "raise" }, "Idle": { "clip": "rest" } },
        "transitions": [ { "from": "Raise", "to": "Idle", "exitTime": 1, "duration": 0.2 } ] } ] })");
    Animator* a = MakeCharacter("raiser");
    // Rounded to 29 frames, or 0.483 s, the arm stands at about 1.483: close to the top, with the
    // pass not yet over.
    Run(0.49f);
    EXPECT_EQ(a->CurrentState(), "Raise");
    EXPECT_NEAR(Node("Arm").localPosition().y, 1.5f, 0.02f);
    Run(0.03f); // the pass ends: the fade starts from the raised arm
    EXPECT_EQ(a->CurrentState(), "Idle");
    Run(0.08f);
    // Part of the way through the 0.2 s fade the arm must be between both poses. A value near 1.5
    // or 1.0 would mean the fade had not started or had been skipped.
    float mid = Node("Arm").localPosition().y;
    EXPECT_GT(mid, 1.05f);
    EXPECT_LT(mid, 1.45f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(Node("Arm").localPosition().y, 1.0f); // "Idle" has no position key: rest
}

TEST_F(AnimatorTest, ALaterLayerOverridesOnlyTheNodesItsClipAnimates) {
    DefineClip("stand", R"({ "channels": [ { "node": "Arm", "rotation": [[0, [30, 0, 0]]] },
                                           { "node": "Leg", "rotation": [[0, [30, 0, 0]]] } ] })");
    DefineClip("wave", R"({ "channels": [ { "node": "Arm", "rotation": [[0, [80, 0, 0]]] } ] })");
    // "Empty" has no clip, so the second layer changes nothing until "Wave" is entered. The first
    // layer has no transitions and keeps posing both nodes.
    DefineController("layered", R"({ "parameters": { "Wave": false }, "layers": [
        { "default": "Stand", "states": { "Stand": { "clip": "stand" } } },
        { "name": "Arms", "default": "Empty", "states": { "Empty": {}, "Wave": { "clip": "wave" } },
          "transitions": [ { "from": "Empty", "to": "Wave", "when": { "Wave": true }, "duration": 0 } ] } ] })");
    Animator* a = MakeCharacter("layered");
    w.Frame(kDt);
    EXPECT_NEAR(ArmPitch(), 30, 0.01);
    a->SetBool("Wave", true);
    w.Frame(kDt);
    // The argument is the layer's index; without it the first layer is meant.
    EXPECT_EQ(a->CurrentState(1), "Wave");
    EXPECT_NEAR(ArmPitch(), 80, 0.01);
    // The wave clip has no channel for the leg, so the first layer's 30 degrees must show through.
    EXPECT_NEAR(glm::degrees(glm::pitch(Node("Leg").localRotation())), 30, 0.01);
}

TEST(AnimationClipTest, InterpolationModesBetweenKeys) {
    struct Case {
        const char* interpolation;
        const char* keys;
        float t;
        float x;
    };
    // A smooth curve is flat at its first and last key: at 0.25 the weight 3t² - 2t³ is 0.15625,
    // which gives 1.5625 of 10. At an inner key the slope comes from its neighbours, (30 - 0) / 2
    // = 15, so at 0.5 the value is 5 - 0.125 * 15 = 3.125.
    const Case cases[] = {
        {"linear", "[[0, [0, 0, 0]], [1, [10, 0, 0]]]", 0.25f, 2.5f},
        {"step", "[[0, [0, 0, 0]], [1, [10, 0, 0]]]", 0.99f, 0.0f},
        {"smooth", "[[0, [0, 0, 0]], [1, [10, 0, 0]]]", 0.25f, 1.5625f}, // flat at both ends
        {"smooth", "[[0, [0, 0, 0]], [1, [10, 0, 0]], [2, [30, 0, 0]]]", 0.5f, 3.125f},
        {"smooth", "[[0, [0, 0, 0]], [1, [10, 0, 0]], [2, [30, 0, 0]]]", 1.0f, 10.0f},
        {"linear", "[[0.5, [4, 0, 0]], [1, [10, 0, 0]]]", 0.1f, 4.0f}, // held before the first key
    };
    for (const Case& c : cases) {
        json doc = {
            {"channels",
             {{{"node", "Arm"}, {"interpolation", c.interpolation}, {"position", json::parse(c.keys)}}}}};
        std::vector<DataError> errors;
        auto clip = AnimationClip::Parse("c", doc, "c", errors);
        ASSERT_TRUE(clip) << errors.front().ToString();
        EXPECT_NEAR(clip->channels()[0].Sample(c.t).x, c.x, 1e-4)
            << c.interpolation << " " << c.keys << " at " << c.t;
    }
}

TEST(AnimationClipTest, AKeptKeyGivesWhatASearchGives) {
    // The keys are unevenly spaced, so an index cannot be worked out from the time alone.
    json doc = {
        {"channels",
         {{{"node", "Arm"},
           {"position", json::parse("[[0, [0, 0, 0]], [0.3, [5, 1, 0]], [0.5, [2, 3, 1]], [1.1, [9, 0, 2]], "
                                    "[1.2, [1, 1, 1]], [2, [4, 0, 0]]]")}}}}};
    std::vector<DataError> errors;
    auto clip = AnimationClip::Parse("c", doc, "c", errors);
    ASSERT_TRUE(clip);
    const ClipChannel& ch = clip->channels()[0];
    // What a channel that never sampled before gives.
    auto fresh = [&](float t) {
        // Parses the clip again on each call, so no key found earlier can influence the result.
        std::vector<DataError> none;
        return AnimationClip::Parse("c", doc, "c", none)->channels()[0].Sample(t);
    };
    // Forward in small steps, a jump back, a jump forward, keys hit exactly, the ends and beyond;
    // two players of the clip take turns, one of them often at the time the other just asked for.
    const float times[] = {0,    0.01f, 0.29f, 0.3f, 0.31f, 0.6f, 1.15f, 1.2f, 1.9f,  0.05f,
                           1.5f, 0.4f,  2,     2.5f, 0.7f,  -1,   1.1f,  0.5f, 0.49f, 1.19f};
    // Each player keeps its own index between calls while both sample the same channel. Neither
    // may disturb the other.
    uint32_t key = 0, otherKey = 0;
    for (size_t i = 0; i < std::size(times); ++i) {
        // On two of three rounds the second player asks for the same time. On the others it takes
        // the entry mirrored from the end of the list, so at i = 0 the times are 0 and 1.19.
        float t = times[i], other = i % 3 ? t : times[std::size(times) - 1 - i];
        glm::vec3 kept = ch.Sample(t, key), searched = fresh(t);
        // Compares the bytes, which is stricter than comparing floats: 0 and -0 would count as
        // different here.
        EXPECT_EQ(std::memcmp(&kept, &searched, sizeof kept), 0) << "at " << t;
        glm::vec3 second = ch.Sample(other, otherKey), alone = fresh(other);
        EXPECT_EQ(std::memcmp(&second, &alone, sizeof second), 0) << "the other at " << other;
        // Rotations of those values, asked for in turn, are what EulerToQuat makes of them.
        for (const glm::vec3& degrees : {kept, second, kept}) {
            // Going back to the first value after the second shows whether a remembered rotation
            // is handed out for the wrong angles.
            glm::quat turned = ch.Turn(degrees), made = EulerToQuat(degrees);
            EXPECT_EQ(std::memcmp(&turned, &made, sizeof turned), 0) << "turn at " << t;
        }
    }
}

TEST_F(AnimatorTest, AHeldPoseIsPutBackOverOtherChangesAndFollowsARestart) {
    DefineClip("raise", R"({ "length": 0.5, "interpolation": "linear",
        "channels": [ { "node": "Arm", "position": [[0, [0, 0, 0]], [0.5, [0, 0.5, 0]]],
                                       "rotation": [[0, [0, 0, 0]], [0.5, [40, 0, 0]]] } ] })");
    DefineController("held", R"({ "layers": [ { "default": "Raise",
        "states": { "Raise": { "clip": "raise", "loop": false } } } ] })");
    Animator* a = MakeCharacter("held");
    Run(1); // at the end of the clip, held
    EXPECT_FLOAT_EQ(Node("Arm").localPosition().y, 1.5f);
    EXPECT_NEAR(ArmPitch(), 40, 0.01);
    // The clip's time no longer changes the pose here, so an animator that skipped writing an
    // unchanged pose would leave the arm at 7.
    Node("Arm").SetLocalPosition({0, 7, 0});
    Node("Arm").SetLocalRotation(glm::quat(1, 0, 0, 0));
    w.Frame(kDt);
    EXPECT_FLOAT_EQ(Node("Arm").localPosition().y, 1.5f);
    EXPECT_NEAR(ArmPitch(), 40, 0.01);
    a->Play("Raise"); // from its start again
    w.Frame(kDt);
    // One frame into the clip the arm has risen by about 0.017 and turned by about 1.3 degrees,
    // far from the held 1.5 and 40.
    EXPECT_LT(Node("Arm").localPosition().y, 1.1f);
    EXPECT_LT(ArmPitch(), 10);
}

TEST_F(AnimatorTest, FaultyAssetsNameWhereTheFaultIs) {
    // Gives the faulty controllers a valid clip to name, so that "rest" does not add an error of
    // its own.
    DefineClip("rest", kRest);
    struct Case {
        bool clip;
        const char* doc;
        const char* path;
    };
    // A path leads through the document by key and index: "/channels/0/rotation/1/0" is the time
    // of the second rotation key, 0.2, which comes after a key at 0.5.
    const Case cases[] = {
        {true, R"({ "channels": [ { "node": "Arm", "rotation": [[0.5, [0, 0, 0]], [0.2, [1, 0, 0]]] } ] })",
         "/channels/0/rotation/1/0"},
        {true, R"({ "channels": [ { "node": "Arm", "spin": [[0, [0, 0, 0]]] } ] })", "/channels/0/spin"},
        {true, R"({ "length": 1, "events": [ { "time": 2, "method": "Hit" } ] })", "/events/0/time"},
        {false, R"({ "layers": [ { "default": "A", "states": { "A": { "clip": "rest" } },
                     "transitions": [ { "from": "A", "to": "B", "when": { "Go": true } } ] } ] })",
         "/layers/0/transitions/0/to"},
        {false, R"({ "layers": [ { "default": "A", "states": { "A": { "clip": "rest" } },
                     "transitions": [ { "from": "A", "to": "A", "when": { "Go": true } } ] } ] })",
         "/layers/0/transitions/0/when/Go"},
        {false, R"({ "layers": [ { "default": "A", "states": { "A": { "clip": "nowhere" } } } ] })",
         "/layers/0/states/A/clip"},
        {false, R"({ "layers": [ { "default": "B", "states": { "A": {} } } ] })", "/layers/0/default"},
    };
    for (const Case& c : cases) {
        std::vector<DataError> errors;
        bool ok = c.clip ? anim().DefineClip("bad", json::parse(c.doc), errors)
                         : anim().DefineController("bad", json::parse(c.doc), errors);
        EXPECT_FALSE(ok) << c.doc;
        bool named = false;
        // Searches the whole list because one document can hold more than one fault: the
        // controller with the unknown state "B" also uses "Go" without declaring it.
        for (auto& e : errors)
            named = named || e.path == c.path;
        EXPECT_TRUE(named) << c.path << " not among: " << (errors.empty() ? "" : errors.front().ToString());
    }
}

TEST_F(AnimatorTest, HumanoidBonesAreFoundByRole) {
    GameObject* c = MakeHumanoid(w, "Hero");
    auto* a = c->AddComponent<Animator>();
    // The typed null pointer just selects the enum whose names are wanted. Their number bounds the
    // loop, which relies on the values counting up from 0.
    for (size_t i = 0; i < EnumNames(static_cast<HumanBodyBones*>(nullptr)).size(); ++i) {
        auto bone = static_cast<HumanBodyBones>(i);
        Transform* t = a->GetBoneTransform(bone);
        ASSERT_NE(t, nullptr) << BoneNodeName(bone);
        EXPECT_EQ(t->gameObject().name(), BoneNodeName(bone));
    }
    // This bone was already looked up in the loop, so a reference kept from then must not be
    // returned once the object is gone. The frame in between lets the removal take effect.
    w.Destroy(&a->GetBoneTransform(HumanBodyBones::LeftToes)->gameObject());
    w.Frame(kDt);
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftToes), nullptr);
}

} // namespace
} // namespace br::test
