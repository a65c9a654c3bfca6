/*
 * Checks the easing curves against fixed values, then runs tweens in the fixture's world and
 * checks where and when they end. The tests that build their own tween set the target's start
 * value first, then create the tween, then call Run to move time on. Callbacks write into locals
 * captured by reference, so their results are read after Run. The last test loads its tween from
 * scene data instead, and nothing moves until Play is called.
 */
#include <glm/gtc/quaternion.hpp>

#include "MotionFixture.h"
#include "platform/motion/TweenAnimation.h"
#include "platform/motion/Tweens.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace br::test {
namespace {

TEST(EaseTest, CurvesGiveThePennerValues) {
    struct Case {
        Ease ease;
        float p;
        float value;
    };
    // The bounce rows hang together: InBounce(p) is 1 - OutBounce(1 - p), so 1 - 0.765625 =
    // 0.234375 at 0.5, and InOutBounce at 0.25 is half of that, 0.1171875.
    const Case cases[] = {
        {Ease::InBounce, 0.25f, 0.02734375f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBounce, 0.75f, 0.52734375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutExpo, 0.5f, 0.96875f},
    };
    for (const Case& c : cases) {
        // The null pointer only carries the type Ease to pick the name list, which is indexed by
        // the enumerator's value.
        const char* name = EnumNames(static_cast<Ease*>(nullptr))[static_cast<size_t>(c.ease)];
        EXPECT_NEAR(EaseValue(c.ease, c.p), c.value, 1e-5) << name << " at " << c.p;
    }
    // Every curve starts and ends exactly on its values, so tweens land on their targets.
    for (size_t i = 0; i < EnumNames(static_cast<Ease*>(nullptr)).size(); ++i) {
        EXPECT_EQ(EaseValue(static_cast<Ease>(i), 0), 0.0f) << i;
        // Exact equality is meant: the bare OutExpo formula 1 - 2^(-10p) gives about 0.99902 at 1,
        // so a curve like that needs its end handled apart.
        EXPECT_EQ(EaseValue(static_cast<Ease>(i), 1), 1.0f) << i;
    }
}

TEST_F(MotionTest, DelayedFillTweenStepsEveryFrameAndLandsAtDelayPlusDuration) {
    GameObject* bar = w.CreateObject("Bar");
    auto* image = bar->AddComponent<Image>();
    image->SetFillAmount(0);
    std::vector<int> stepFrames;
    std::vector<float> stepFills;
    double completedAt = -1;
    int completedFrame = -1;
    TweenFillAmount(*image, 0.75f, 1.0f)
        .SetDelay(0.21f)
        .SetEase(Ease::InBounce)
        .OnUpdate([&] {
            stepFrames.push_back(w.time().frameCount);
            stepFills.push_back(image->fillAmount());
        })
        .OnComplete([&] {
            completedAt = w.time().time;
            completedFrame = w.time().frameCount;
        });
    Run(1.5f);

    ASSERT_FALSE(stepFrames.empty());
    // The first step comes in the first frame at or past 0.21 s, the last at or past 1.21 s.
    EXPECT_EQ(stepFrames.front(), static_cast<int>(std::ceil(0.21 / kDt)));
    EXPECT_GE(completedAt, 1.21 - 1e-4);
    EXPECT_LT(completedAt, 1.21 + kDt);
    EXPECT_EQ(stepFrames.back(), completedFrame);
    for (size_t i = 1; i < stepFrames.size(); ++i)
        ASSERT_EQ(stepFrames[i], stepFrames[i - 1] + 1) << "a frame was skipped";
    EXPECT_FLOAT_EQ(stepFills.back(), 0.75f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
    // In between, the fill follows the in-bounce curve.
    for (size_t i = 0; i + 1 < stepFrames.size(); ++i) {
        // Time since the delay over the 1 s duration. A step at 0.71 s gives p = 0.5 and a fill
        // near 0.75 * 0.234375 = 0.176. The last step is left out of the loop because its p may be
        // past 1.
        float p = static_cast<float>((stepFrames[i] * static_cast<double>(kDt) - 0.21) / 1.0);
        EXPECT_NEAR(stepFills[i], 0.75f * EaseValue(Ease::InBounce, p), 2e-3) << "frame " << stepFrames[i];
        EXPECT_LT(stepFills[i], 0.75f);
    }
}

TEST_F(MotionTest, RotationTweenTakesTheShortestWayToItsEulerAngles) {
    GameObject* o = w.CreateObject("Enemy");
    o->transform().SetEulerAngles({0, 350, 0});
    TweenRotation(o->transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    // From 350 to 10 degrees the short way is 20 degrees, so halfway the yaw is 0 and forward.z is
    // 1; the long way would be at 180 with forward.z at -1.
    glm::vec3 forward = o->transform().forward();
    EXPECT_NEAR(forward.z, 1, 1e-3); // through 0, not round through 180
    Run(0.6f);
    EXPECT_NEAR(glm::degrees(std::atan2(o->transform().forward().x, o->transform().forward().z)), 10, 1e-2);
}

TEST_F(MotionTest, TweensDieWithTheirTargetAndKilledOnesNeverComplete) {
    GameObject* a = w.CreateObject("A");
    GameObject* b = w.CreateObject("B");
    int updatesA = 0, completions = 0;
    TweenScale(a->transform(), {2, 2, 2}, 1).OnUpdate([&] { ++updatesA; }).OnComplete([&] { ++completions; });
    Tween kb = TweenLocalPosition(b->transform(), {0, 5, 0}, 1).OnComplete([&] { ++completions; });
    Run(0.5f);
    int seen = updatesA;
    w.Destroy(a);
    kb.Kill();
    glm::vec3 bAt = b->transform().localPosition();
    // This goes to 1.5 s, past the 1 s end of both tweens, so a completion that was still pending
    // would show.
    Run(1.0f);
    EXPECT_EQ(updatesA, seen);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(b->transform().localPosition(), bAt);
    EXPECT_EQ(w.GetSystem<TweenSystem>().activeCount(), 0);
}

TEST_F(MotionTest, ColourTweenChangesOnlyThisRenderersMaterial) {
    GameObject* body = w.CreateObject("Body");
    auto* r = body->AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>();
    shared->color = {1, 0.8f, 0.6f, 1};
    r->SetSharedMaterial(shared);
    Color grey{0.5f, 0.5f, 0.5f, 1};
    TweenColor(*r, grey, 1.5f);
    Run(0.75f);
    // Halfway through, red must lie strictly between its start of 1 and its target of 0.5,
    // whatever the default ease is.
    EXPECT_GT(r->material()->color.r, 0.5f);
    EXPECT_LT(r->material()->color.r, 1.0f);
    Run(0.8f);
    EXPECT_EQ(r->material()->color, grey);
    EXPECT_EQ(shared->color, (Color{1, 0.8f, 0.6f, 1}));
}

TEST_F(MotionTest, PreparedTweenPlaysOnDemandOnceAndCallsItsCompletionBindings) {
    Load(R"([ { "id": "cage", "name": "Cage", "components": [ { "type": "MotionProbe" } ] },
              { "name": "Handle", "rotation": [0, 0, 0], "components": [ { "type": "TweenAnimation",
                "kind": "LocalRotate", "toVector": [0, 0, 90], "duration": 0.5, "delay": 0.1, "ease": "OutQuad",
                "onComplete": [ { "target": "#cage", "component": "MotionProbe", "method": "Done" } ] } ] } ])");
    auto* handle = Find<TweenAnimation>("Handle");
    auto* cage = Find<MotionProbe>("Cage");
    ASSERT_TRUE(handle && cage);
    Run(1.0f);
    EXPECT_TRUE(cage->calls.empty()); // waits to be played
    EXPECT_FLOAT_EQ(handle->transform().localEulerAngles().z, 0);

    handle->Play();
    Run(0.3f);
    handle->Play(); // a second knife on the lock: no restart, no second completion
    // Now 0.7 s after the first Play, past its end at 0.1 + 0.5 = 0.6 s. Had the second Play
    // restarted the tween, it would run until 0.9 s and both the call count and the angle would be
    // off.
    Run(0.4f);
    ASSERT_EQ(cage->calls.size(), 1u);
    EXPECT_EQ(cage->calls[0].method, "Done");
    EXPECT_NEAR(handle->transform().localEulerAngles().z, 90, 1e-3);
    Run(1.0f);
    EXPECT_EQ(cage->calls.size(), 1u);
}

} // namespace
} // namespace br::test
