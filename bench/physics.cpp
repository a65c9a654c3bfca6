// Cost of the physics per fixed step against the 60 Hz frame budget: 20 ragdolls of 11 parts
// collapsing onto a ground with 50 static boxes, with the game's query load on top (200 ray casts
// and 20 sphere overlaps per step), then the same scene once everything lies still.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace br;
using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kRagdolls = 20;
constexpr int kBoxes = 50;
constexpr int kRays = 200;
constexpr int kOverlaps = 20;
// Steps of one collapse, from the push until the bodies have landed (3 s of game time).
constexpr int kCollapseSteps = 150;

// The humanoid shared with the physics tests.
nlohmann::json HumanoidData() {
    std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path() / "../tests/platform/physics/fixtures/humanoid.json";
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// A deterministic spread of values in [0, 1).
float Spread(int i, int salt) {
    unsigned h = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

struct Scene {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<Ragdoll*> ragdolls;

    Scene() {
        RegisterPhysicsTypes(TypeRegistry::Get());
        World& w = *world;
        GameObject* ground = w.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* box = w.CreateObject("Crate");
            box->transform().SetPosition({Spread(i, 1) * 40 - 20, 0.4f, Spread(i, 2) * 40 - 20});
            box->transform().SetEulerAngles({0, Spread(i, 3) * 90, 0});
            box->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.8f));
        }
        std::vector<GameObject*> roots;
        std::vector<DataError> errors;
        w.data().BuildDocument(nlohmann::json{{"objects", {HumanoidData()}}}, "humanoid.json", roots, errors);
        if (!errors.empty() || roots.empty()) std::abort();
        for (int i = 0; i < kRagdolls; ++i) {
            glm::vec3 at((static_cast<float>(i % 5) - 2) * 6 + 1.5f, 0,
                         (static_cast<float>(i / 5) - 1.5f) * 6 + 1.5f);
            GameObject* man = w.Instantiate(roots[0], at, EulerToQuat({0, Spread(i, 4) * 360, 0}));
            ragdolls.push_back(man->GetComponent<Ragdoll>());
        }
        w.data().DiscardRoots(roots);
        w.Frame(w.time().fixedDeltaTime);
        for (int i = 0; i < kRagdolls; ++i) {
            ragdolls[static_cast<size_t>(i)]->SetKinematic(false);
            glm::vec3 push(Spread(i, 5) * 40 - 20, 5, Spread(i, 6) * 40 - 20);
            ragdolls[static_cast<size_t>(i)]->body(10)->AddForce(push, ForceMode::Impulse);
        }
    }

    // The query load of a busy frame: taps cast from the camera, get-up rays straight down and
    // blast overlaps around the characters.
    void Queries() {
        World& w = *world;
        const glm::vec3 camera(0, 6, -25);
        RaycastHit hit;
        for (int i = 0; i < kRays; ++i) {
            if (i % 4 == 0) {
                glm::vec3 from(Spread(i, 7) * 30 - 15, 3, Spread(i, 8) * 30 - 15);
                benchmark::DoNotOptimize(Physics::RaycastAll(w, from, {0, -1, 0}));
            } else {
                glm::vec3 target(Spread(i, 9) * 30 - 15, 0, Spread(i, 10) * 30 - 15);
                benchmark::DoNotOptimize(Physics::Raycast(w, camera, target - camera, hit));
            }
        }
        for (int i = 0; i < kOverlaps; ++i) {
            glm::vec3 centre = ragdolls[static_cast<size_t>(i)]->body(0)->transform().position();
            benchmark::DoNotOptimize(Physics::OverlapSphere(w, centre, i % 2 ? 5.0f : 2.0f));
        }
    }
};

// Times steps and queries apart and reports both per fixed step, and their sum as a share of
// the frame budget in percent.
void Report(benchmark::State& state, double stepSeconds, double querySeconds) {
    double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    double stepMs = 1000 * stepSeconds / n, queryMs = 1000 * querySeconds / n;
    state.counters["step_ms"] = stepMs;
    state.counters["queries_ms"] = queryMs;
    state.counters["frame%"] = 100 * (stepMs + queryMs) / kFrameMs;
}

template <class Setup> void RunSteps(benchmark::State& state, Setup&& fresh, int restartEvery) {
    std::unique_ptr<Scene> scene = fresh();
    double stepSeconds = 0, querySeconds = 0;
    int steps = 0;
    for (auto _ : state) {
        if (restartEvery && steps == restartEvery) {
            state.PauseTiming();
            scene = fresh();
            steps = 0;
            state.ResumeTiming();
        }
        auto t0 = Clock::now();
        scene->world->Frame(scene->world->time().fixedDeltaTime); // exactly one fixed step
        auto t1 = Clock::now();
        scene->Queries();
        auto t2 = Clock::now();
        stepSeconds += std::chrono::duration<double>(t1 - t0).count();
        querySeconds += std::chrono::duration<double>(t2 - t1).count();
        ++steps;
    }
    Report(state, stepSeconds, querySeconds);
    state.counters["awake_bodies"] = scene->world->GetSystem<PhysicsWorld>().StatsInternal().awakeBodies;
}

// The first three seconds after 20 ragdolls go limp: the expensive part.
void BM_RagdollsCollapse(benchmark::State& state) {
    RunSteps(
        state, [] { return std::make_unique<Scene>(); }, kCollapseSteps);
}
BENCHMARK(BM_RagdollsCollapse)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene after ten seconds: bodies at rest, most of them asleep.
void BM_RagdollsAtRest(benchmark::State& state) {
    RunSteps(
        state,
        [] {
            auto s = std::make_unique<Scene>();
            for (int i = 0; i < 500; ++i)
                s->world->Frame(s->world->time().fixedDeltaTime);
            return s;
        },
        0);
}
BENCHMARK(BM_RagdollsAtRest)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
