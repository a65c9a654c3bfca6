// Animation and motion costs per frame: a busy stop of 40 humanoids on the enemy controller with
// the game's clips (walking, so every body part is keyed and cross-fades come and go), and 200
// tweens with 10 path followers.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/anim/Animator.h"
#include "platform/anim/HumanBones.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/motion/RegisterMotion.h"
#include "platform/motion/SplineFollower.h"
#include "platform/motion/Tweens.h"

namespace br {
namespace {

// About 16.67 ms; a budget_pct of 100 means the measured work alone fills one 60 Hz frame.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The body-part hierarchy of docs/conventions.md.
GameObject* Humanoid(World& w, glm::vec3 at) {
    GameObject* root = w.CreateObject("Enemy");
    root->transform().SetPosition(at);
    // Creates the bone under its parent before placing it, so each offset is local to the parent.
    // Returning the new object lets calls nest: the innermost call runs first and becomes the
    // parent of the next.
    auto add = [&](GameObject* parent, HumanBodyBones b, glm::vec3 p) {
        GameObject* o = w.CreateObject(BoneNodeName(b), &parent->transform());
        o->transform().SetLocalPosition(p);
        return o;
    };
    using B = HumanBodyBones;
    GameObject* hips = add(root, B::Hips, {0, 1, 0});
    // Offsets add up along the chain: the chest ends 1 + 0.1 + 0.17 = 1.27 above the root.
    GameObject* chest = add(add(hips, B::Spine, {0, 0.1f, 0}), B::Chest, {0, 0.17f, 0});
    add(chest, B::Head, {0, 0.26f, 0});
    add(add(add(chest, B::LeftUpperArm, {-0.2f, 0.2f, 0}), B::LeftLowerArm, {0, -0.27f, 0}), B::LeftHand,
        {0, -0.25f, 0});
    add(add(add(chest, B::RightUpperArm, {0.2f, 0.2f, 0}), B::RightLowerArm, {0, -0.27f, 0}), B::RightHand,
        {0, -0.25f, 0});
    // Downwards from the hips, the foot lands at 1 - 0.43 - 0.45 = 0.12 above the root.
    add(add(add(add(hips, B::LeftUpperLeg, {-0.1f, 0, 0}), B::LeftLowerLeg, {0, -0.43f, 0}), B::LeftFoot,
            {0, -0.45f, 0}),
        B::LeftToes, {0, -0.04f, 0.13f});
    add(add(add(add(hips, B::RightUpperLeg, {0.1f, 0, 0}), B::RightLowerLeg, {0, -0.43f, 0}), B::RightFoot,
            {0, -0.45f, 0}),
        B::RightToes, {0, -0.04f, 0.13f});
    return root;
}

void BM_Animate40Humanoids(benchmark::State& state) {
    RegisterAnimTypes(TypeRegistry::Get());
    World w;
    std::vector<Animator*> animators;
    for (int i = 0; i < 40; ++i) {
        // Places them on a grid 8 wide and 5 deep, one unit apart: i = 13 stands at x 5, z 1.
        auto* a =
            Humanoid(w, {static_cast<float>(i % 8), 0, static_cast<float>(i / 8)})->AddComponent<Animator>();
        a->controller = "enemy";
        animators.push_back(a);
    }
    // Run before the clock starts, so first-frame work stays out of the average.
    w.Frame(1 / 60.f);
    double total = 0;
    // Kept across iterations, so the toggling pattern carries on. 120 frames hold four toggles, at
    // 0, 30, 60 and 90, starting at k = 0, 1, 2 and 3, so each animator is flipped once per
    // iteration.
    int frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < 120; ++i, ++frames) {
            // Every half second a quarter of them start or stop walking: cross-fades in flight.
            if (frames % 30 == 0)
                for (size_t k = static_cast<size_t>(frames / 30) % 4; k < animators.size(); k += 4)
                    animators[k]->SetBool("IsWalk", !animators[k]->GetBool("IsWalk"));
            w.Frame(1 / 60.f);
        }
        total += Ms(Clock::now() - t0);
    }
    // Each iteration is 120 frames, hence the factor: 240 ms in one iteration gives 2 ms per
    // frame, or 12% of the budget.
    double frameMs = total / (120.0 * static_cast<double>(state.iterations()));
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_pct"] = 100.0 * frameMs / kFrameBudgetMs;
}
BENCHMARK(BM_Animate40Humanoids)->Unit(benchmark::kMillisecond);

void BM_200TweensAnd10Followers(benchmark::State& state) {
    RegisterMotionTypes(TypeRegistry::Get());
    World w;
    auto* path = w.CreateObject("Path")->AddComponent<SplineComputer>();
    std::vector<glm::vec3> points;
    // The path winds: x swings within 6 either side of zero while z climbs by 8 per point, from 0
    // to 312.
    for (int i = 0; i < 40; ++i)
        points.push_back({std::sin(i * 0.7f) * 6, 0, i * 8.0f});
    path->SetPoints(points);
    for (int i = 0; i < 10; ++i) {
        auto* f = w.CreateObject("Rider")->AddComponent<SplineFollower>();
        f->spline = path;
        // Speeds run from 3.0 to 3.9, so the riders don't move in step.
        f->followSpeed = 3 + static_cast<float>(i) * 0.1f;
    }
    std::vector<GameObject*> targets;
    for (int i = 0; i < 200; ++i)
        targets.push_back(w.CreateObject("Target"));
    double total = 0;
    for (auto _ : state) {
        // Started before the clock, so creating the tweens is not in the figure. Their duration of
        // 2 matches the 120 timed frames (120 / 60); shorter tweens would leave idle frames in the
        // average.
        for (size_t i = 0; i < targets.size(); ++i)
            TweenRotation(targets[i]->transform(), {0, static_cast<float>(i), 0}, 2)
                .SetEase(Ease::InOutBounce);
        auto t0 = Clock::now();
        for (int i = 0; i < 120; ++i)
            w.Frame(1 / 60.f);
        total += Ms(Clock::now() - t0);
    }
    double frameMs = total / (120.0 * static_cast<double>(state.iterations()));
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_pct"] = 100.0 * frameMs / kFrameBudgetMs;
}
BENCHMARK(BM_200TweensAnd10Followers)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace br

BENCHMARK_MAIN();
