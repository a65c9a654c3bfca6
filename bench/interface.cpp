// Costs of the interface pass, against the 60 Hz frame budget: laying out and drawing a canvas of
// game-panel size (the showcase, about a hundred widgets with labels, slices and fills), and
// finding the widget under a tap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/UiSystem.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Times the loop body and reports the share of one frame an iteration takes, in percent.
template <class F> void RunTimed(benchmark::State& state, F&& body) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    double perIteration =
        elapsed.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["frame%"] = 100.0 * perIteration / kFrameSeconds;
}

// The showcase canvas in a world at a phone's window size, drawn once so fonts and sprites are made.
struct Showcase {
    br::World world;
    Showcase() {
        br::RegisterUiTypes(br::TypeRegistry::Get());
        world.SetScreenSize(720, 1600);
        world.AddSceneFolder(BLADERAIL_SAMPLE_SCENES);
        if (!world.LoadSceneImmediate("UiShowcase")) std::abort();
        world.GetSystem<br::UiSystem>().BuildBatch();
    }
};

void BM_DrawCanvas(benchmark::State& state) {
    Showcase s;
    auto& ui = s.world.GetSystem<br::UiSystem>();
    RunTimed(state, [&] {
        ui.BuildBatch();
        benchmark::DoNotOptimize(ui.batch().quads().size());
    });
    state.counters["quads"] = static_cast<double>(ui.batch().quads().size());
}
BENCHMARK(BM_DrawCanvas);

void BM_TapHitTest(benchmark::State& state) {
    Showcase s;
    auto& ui = s.world.GetSystem<br::UiSystem>();
    RunTimed(state, [&] { benchmark::DoNotOptimize(ui.Raycast({360, 900})); });
}
BENCHMARK(BM_TapHitTest);

} // namespace

BENCHMARK_MAIN();
