// Costs of drawing a busy level, against the 60 Hz frame budget (16.7 ms): 60 characters,
// 200 props and 4 particle systems along a street at 720 x 1280.
//   BM_RenderCpu       the renderer's own CPU work per frame (simulating effects, bones, culling,
//                      building the draw lists), headless.
//   BM_RenderWindowed  whole frames through OpenGL in a window (run under xvfb-run; on this
//                      machine that is Mesa's software rasteriser, so it measures the CPU doing
//                      the GPU's work too).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WindowBackend.h"

namespace {

using namespace br;

// Processor time of the calling thread alone, in milliseconds.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr float kDt = 1 / 60.0f;

GameObject* Copy(World& w, const std::string& name, glm::vec3 at, float yaw = 0) {
    GameObject* o = w.Instantiate(w.Template(name));
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles({0, yaw, 0});
    return o;
}

// The street of the showcase, crowded: characters in ranks down the lane, props along both sides.
void BuildLevel(World& w) {
    RegisterRenderTypes(TypeRegistry::Get());
    RegisterPhysicsTypes(TypeRegistry::Get()); // props carry their colliders
    w.SetScreenSize(720, 1280);
    GameObject* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 4.3f, -5.6f});
    cam->transform().SetEulerAngles({19, 0, 0});
    cam->AddComponent<Camera>();
    w.CreateObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({48, 32, 0});
    w.CreateObject("Settings")->AddComponent<RenderSettings>();
    Copy(w, "model_ground", {0, -0.02f, 0});
    for (float z : {10.0f, 50.0f}) {
        Copy(w, "model_road", {0, 0, z});
        Copy(w, "model_sidewalk", {-4.25f, 0, z});
        Copy(w, "model_sidewalk", {4.25f, 0, z}, 180);
    }
    const char* people[] = {
        "model_character_enemy", "model_character_civilian_male1", "model_character_civilian_female1",
        "model_character_enemy", "model_character_civilian_male2", "model_character_captive"};
    for (int i = 0; i < 60; ++i)
        Copy(w, people[i % 6],
             {-2.5f + static_cast<float>(i % 6), 0, 6.0f + 4.0f * static_cast<float>(i / 6)}, 180);
    const char* props[] = {"model_crate",        "model_barrel",     "model_tree_pine", "model_lamp_post",
                           "model_traffic_cone", "model_tree_round", "model_fence",     "model_rock",
                           "model_shield",       "model_house_small"};
    for (int i = 0; i < 200; ++i) {
        float side = i % 2 ? 1.0f : -1.0f;
        float lane = 3.6f + static_cast<float>((i / 2) % 5) * 1.6f;
        Copy(w, props[i % 10], {side * lane, 0, 2.0f + 0.6f * static_cast<float>(i / 2)}, side * 90);
    }
    for (const char* fx : {"effect_explosion", "effect_hit", "effect_confetti", "effect_snowfall"}) {
        GameObject* o = Copy(w, fx, {0, 1, 12});
        for (ParticleSystem* ps : o->GetComponentsInChildren<ParticleSystem>()) {
            ps->looping = true;
            ps->Play();
        }
    }
}

void BM_RenderCpu(benchmark::State& state) {
    World w;
    BuildLevel(w);
    RenderSystem& render = w.GetSystem<RenderSystem>();
    for (int i = 0; i < 30; ++i)
        w.Frame(kDt); // effects reach their steady counts
    double cpuMs = 0;
    for (auto _ : state) {
        // Headless the view is built on asking; asking is what a GPU backend's frame does.
        auto t0 = std::chrono::steady_clock::now();
        render.Render();
        benchmark::DoNotOptimize(render.lastFrame().opaque.size());
        cpuMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    double perFrame = cpuMs / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpu_ms"] = perFrame;
    state.counters["budget%"] = 100.0 * perFrame / kFrameMs;
    state.counters["draws"] = render.stats().drawCalls;
    state.counters["particle_verts"] = render.stats().transientVertices;
}
BENCHMARK(BM_RenderCpu)->Unit(benchmark::kMillisecond);

void BM_RenderWindowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    World w;
    BuildLevel(w);
    RenderSystem& render = w.GetSystem<RenderSystem>();
    const int warmup = 10, measured = 120;
    for (auto _ : state) {
        int frame = 0;
        double cpuMs = 0;
        auto start = std::chrono::steady_clock::now();
        std::clock_t startCpu = std::clock();
        double startThread = ThreadCpuMs();
        WindowOptions o;
        o.width = 720;
        o.height = 1280;
        o.fixedFrameTime = kDt;
        o.samples = static_cast<int>(state.range(0));
        o.beforeFrame = [&] {
            if (frame == warmup) {
                start = std::chrono::steady_clock::now();
                startCpu = std::clock();
                startThread = ThreadCpuMs();
            }
            if (frame > warmup) cpuMs += render.stats().cpuMilliseconds;
            return frame++ < warmup + measured;
        };
        RunWindowed(w, o);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Processor time of every thread of the process (the software rasteriser's included): what
        // the frame costs apart from waiting for a busy machine or the display server.
        double processMs = 1000.0 * static_cast<double>(std::clock() - startCpu) / CLOCKS_PER_SEC / measured;
        // The game's own thread: the frame, the renderer, and the rasteriser's vertex and set-up work.
        double mainThreadMs = (ThreadCpuMs() - startThread) / measured;
        state.SetIterationTime(seconds / measured);
        state.counters["fps"] = measured / seconds;
        state.counters["frame_ms"] = 1000.0 * seconds / measured;
        state.counters["budget%"] = 100.0 * 1000.0 * seconds / measured / kFrameMs;
        state.counters["renderer_cpu_ms"] = cpuMs / measured;
        state.counters["process_cpu_ms"] = processMs;
        state.counters["main_thread_cpu_ms"] = mainThreadMs;
        state.counters["draws"] = render.stats().drawCalls; // of the last frame
    }
}
BENCHMARK(BM_RenderWindowed)
    ->Arg(4)
    ->Arg(0)
    ->ArgName("samples")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
