// Engine core costs: a scene of 2,000 objects with three components each (one ticking, one
// ticking late, one quiet) — its load from data, its first frame (starts), and per-frame calls.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/engine/Rotator.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {
namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
// With three components per object this makes the 6000 in the frame benchmark's name; change both
// together.
constexpr int kObjects = 2000;

class Ticker : public Component {
public:
    float acc = 0;
    // The field name must match the "acc" key that SceneDoc writes.
    static void Register(TypeBuilder<Ticker>& t) { t.Field("acc", &Ticker::acc); }
    void Update() override { acc += time().deltaTime; }
};
class LateTicker : public Component {
public:
    int n = 0;
    void LateUpdate() override { ++n; }
};
// Overrides no per-frame method, so it stands for components that only hold data.
class Holder : public Component {
public:
    int value = 0;
    static void Register(TypeBuilder<Holder>& t) { t.Field("value", &Holder::value); }
};

// Registers the three types as well as building the document, so it has to run before Load, which
// looks the components up by these names. It is called afresh by both benchmarks, repeating the
// registration.
nlohmann::json SceneDoc() {
    TypeRegistry::Get().Add<Ticker>("BenchTicker");
    TypeRegistry::Get().Add<LateTicker>("BenchLateTicker");
    TypeRegistry::Get().Add<Holder>("BenchHolder");
    nlohmann::json objects = nlohmann::json::array();
    // Objects fill a grid of 50 by 40: i = 123 gets x 23, z 2. In the json lists, braces around
    // key and value pairs make an object, so the late ticker's single pair needs its double
    // braces; with one pair it would become an array of two strings.
    for (int i = 0; i < kObjects; ++i)
        objects.push_back({{"name", "Object" + std::to_string(i)},
                           {"position", {i % 50, 0, i / 50}},
                           {"components",
                            {{{"type", "BenchTicker"}, {"acc", 0.0}},
                             {{"type", "BenchLateTicker"}},
                             {{"type", "BenchHolder"}, {"value", i}}}}});
    return {{"objects", objects}};
}

// Builds the objects from the document first, then hands their roots to the world as its current
// scene.
void Load(World& w, const nlohmann::json& doc) {
    std::vector<GameObject*> roots;
    std::vector<DataError> errors;
    w.data().BuildDocument(doc, "bench.json", roots, errors);
    w.ReplaceSceneInternal("Bench", -1, roots);
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The document is built once, outside the timing. Each iteration makes a new World, whose
// construction counts in load_and_start_ms; its destruction comes after the total is taken and
// shows only in the library's own time.
void BM_SceneLoad(benchmark::State& state) {
    nlohmann::json doc = SceneDoc();
    double total = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        World w;
        Load(w, doc);
        w.Frame(1 / 60.f); // every component starts
        total += Ms(Clock::now() - t0);
    }
    state.counters["load_and_start_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

void BM_FrameOf6000Components(benchmark::State& state) {
    nlohmann::json doc = SceneDoc();
    World w;
    Load(w, doc);
    // Takes the starts out of the measurement, leaving steady frames for the loop.
    w.Frame(1 / 60.f);
    double total = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < 600; ++i)
            w.Frame(1 / 60.f);
        total += Ms(Clock::now() - t0);
    }
    // One iteration is 600 frames, so 600 ms would be 1 ms per frame, or 6% of the budget.
    double frameMs = total / (600.0 * static_cast<double>(state.iterations()));
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_pct"] = 100.0 * frameMs / kFrameBudgetMs;
}
BENCHMARK(BM_FrameOf6000Components)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace br

BENCHMARK_MAIN();
