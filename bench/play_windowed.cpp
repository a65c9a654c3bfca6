// Windowed play as a player sees it (run under xvfb-run; on this machine OpenGL is Mesa's software
// rasteriser, so the CPU does the GPU's work too): the game boots on its loading screen, which
// loads "GamePlay", and the autoplayer plays one level in a 720 x 1280 window. Every frame after
// the loading screen is timed from one frame's start to the next (drawing and showing included):
//   fps            frames per second over the level
//   worst_frame_ms the slowest single frame after the first frame of play (that one starts the
//                  scene's components and is reported as first_frame_ms)
//   p99_frame_ms   the frame that 99 % of them are quicker than: the heaviest ordinary frames,
//                  where the worst one may be a moment the machine was busy elsewhere
//   slow_frames    frames over 16.7 ms
//   start_ms       process start of the window to the loading screen's first picture on screen
//   process_cpu_ms processor time of every thread per frame of play (the software rasteriser's
//                  included): what a frame costs apart from waiting on a busy machine
//   main_cpu_ms    the same for the game's own thread
//   draws          mean draws per frame of play (shadow casters counted apart, as casters)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "core/RegisterGame.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Runtime.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WindowBackend.h"
#include "platform/services/StandIns.h"
#include "platform/store/PlayerPrefs.h"
#include "player/Autoplayer.h"

namespace br {
namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_PlayWindowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto begin = Clock::now();
        AppHooks hooks;
        hooks.registerTypes = RegisterGameTypes;
        hooks.worldCreated = [](World& w) { ConnectStandIns(w, StandInMode::Scenario); };
        auto dir = std::filesystem::temp_directory_path() / ("bladerail-play-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        RuntimeOptions options;
        options.dataDir = dir.string();
        std::string error;
        auto runtime = Runtime::Create(options, hooks, error);
        if (!runtime) {
            state.SkipWithError("the game did not start");
            return;
        }
        World& w = runtime->world();
        PlayerPrefs::SetInt("level", level);
        w.LoadSceneImmediate(w.buildScenes().front());
        Autoplayer bot(w, 120, 1);

        std::vector<double> frames;
        double startMs = 0, firstPlayMs = 0;
        bool playing = false, skippedFirst = false;
        Clock::time_point last{};
        double processStart = 0, mainStart = 0, processEnd = 0, mainEnd = 0;
        double draws = 0, casters = 0;
        WindowOptions o;
        o.width = 720;
        o.height = 1280;
        o.releaseTexturePixels = true; // as the game's window
        o.firstPicture = true;         // as the game's window
        o.afterFirstPicture = [&] { startMs = Ms(Clock::now() - begin); };
        o.beforeFrame = [&] {
            auto now = Clock::now();
            if (startMs == 0) {
                last = now;
                startMs = -1;
            } else if (startMs < 0) {
                startMs = Ms(now - begin); // the first frame has been shown
            }
            if (playing) {
                double ms = Ms(now - last);
                processEnd = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
                mainEnd = CpuMs(CLOCK_THREAD_CPUTIME_ID);
                if (!skippedFirst) {
                    firstPlayMs = ms;
                    skippedFirst = true;
                    processStart = processEnd;
                    mainStart = mainEnd;
                } else {
                    frames.push_back(ms);
                    draws += w.GetSystem<RenderSystem>().stats().drawCalls;
                    casters += w.GetSystem<RenderSystem>().stats().shadowCasters;
                }
            }
            last = now;
            playing = playing || w.activeSceneName() == "GamePlay";
            return bot.Step();
        };
        RunWindowed(w, o);
        runtime.reset();
        std::filesystem::remove_all(dir);

        double total = 0;
        for (double f : frames)
            total += f;
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        state.SetIterationTime(total / 1000.0);
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["won"] = bot.results().size() == 1 && bot.results()[0].won ? 1 : 0;
        state.counters["fps"] = frames.empty() ? 0 : 1000.0 * static_cast<double>(frames.size()) / total;
        state.counters["median_frame_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        state.counters["worst_frame_ms"] = sorted.empty() ? 0 : sorted.back();
        state.counters["p99_frame_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
        state.counters["slow_frames"] = static_cast<double>(
            std::count_if(sorted.begin(), sorted.end(), [](double f) { return f > 1000.0 / 60; }));
        state.counters["first_frame_ms"] = firstPlayMs;
        state.counters["start_ms"] = startMs;
        double n = std::max<double>(1, static_cast<double>(frames.size()));
        state.counters["process_cpu_ms"] = (processEnd - processStart) / n;
        state.counters["main_cpu_ms"] = (mainEnd - mainStart) / n;
        state.counters["draws"] = draws / n;
        state.counters["casters"] = casters / n;
    }
}
BENCHMARK(BM_PlayWindowed)->DenseRange(0, 19)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace br

BENCHMARK_MAIN();
