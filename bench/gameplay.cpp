// Gameplay costs, headless (logic, physics, animation and the interface layout; no drawing): the
// autoplayer plays each of the twenty levels of the real play scene while every frame is timed,
// and the busiest second of the level (the 60 frames in a row that cost most: ragdolls falling,
// a barrel going off, bullets in the air) is reported against the 16.7 ms frame budget. Then the
// cost of reloading "GamePlay", as a restart or the next level does, and the headless start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <numeric>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/RegisterGame.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Runtime.h"
#include "platform/services/StandIns.h"
#include "platform/store/PlayerPrefs.h"
#include "player/Autoplayer.h"

namespace br {
namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr float kFrame = 1 / 60.f;
constexpr int kSecond = 60;
// The first second holds the scene's starts and first draws of every model; it is reported on its own.
constexpr int kWarmUp = 60;
using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The game as a scenario runs it: the real assets, stand-ins on the game clock, a fresh data folder.
struct Game {
    explicit Game(int level) {
        AppHooks hooks;
        hooks.registerTypes = RegisterGameTypes;
        hooks.worldCreated = [](World& w) { ConnectStandIns(w, StandInMode::Scenario); };
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("bladerail-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        RuntimeOptions options;
        options.dataDir = dir.string();
        std::string error;
        runtime = Runtime::Create(options, hooks, error);
        if (!runtime) return;
        PlayerPrefs::SetInt("level", level);
        runtime->world().LoadSceneImmediate("GamePlay");
    }
    ~Game() {
        runtime.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<Runtime> runtime;
};

// The headless start as `bladerail --headless` makes it, to the end of its first frame: the world
// and its stand-ins, the first scene of the build and one frame. Each run is a child process of its
// own (forked before anything of the game was made here), so no run reuses what another made;
// the loading of the program itself is not in the figure.
void BM_HeadlessStart(benchmark::State& state) {
    std::vector<double> runs;
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            auto t0 = Clock::now();
            AppHooks hooks;
            hooks.registerTypes = RegisterGameTypes;
            hooks.worldCreated = [](World& w) { ConnectStandIns(w, StandInMode::Play); };
            hooks.applyServices = ApplyStandInSettings;
            auto dir =
                std::filesystem::temp_directory_path() / ("bladerail-start-" + std::to_string(::getpid()));
            RuntimeOptions options;
            options.dataDir = dir.string();
            std::string error;
            auto runtime = Runtime::Create(options, hooks, error);
            double ms = -1;
            if (runtime && runtime->world().LoadSceneImmediate(runtime->world().buildScenes().front())) {
                runtime->world().Frame(kFrame);
                ms = Ms(Clock::now() - t0);
            }
            ssize_t written = ::write(fds[1], &ms, sizeof ms);
            std::filesystem::remove_all(dir);
            ::_exit(written == sizeof ms ? 0 : 1);
        }
        ::close(fds[1]);
        double ms = -1;
        ssize_t got = ::read(fds[0], &ms, sizeof ms);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (got != sizeof ms || ms < 0) {
            state.SkipWithError("the child did not start the game");
            return;
        }
        runs.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    std::sort(runs.begin(), runs.end());
    state.counters["first_frame_min_ms"] = runs.front();
    state.counters["first_frame_median_ms"] = runs[runs.size() / 2];
    state.counters["first_frame_max_ms"] = runs.back();
}
BENCHMARK(BM_HeadlessStart)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_PlayLevel(benchmark::State& state) {
    int level = static_cast<int>(state.range(0));
    double busiest = 0, worst = 0, mean = 0, warmUp = 0;
    int frames = 0, won = 0;
    for (auto _ : state) {
        Game game(level);
        if (!game.runtime) {
            state.SkipWithError("the game did not start");
            return;
        }
        World& w = game.runtime->world();
        Autoplayer bot(w, 90, 1);
        std::deque<double> window;
        double windowSum = 0, total = 0;
        frames = 0;
        while (bot.Step()) {
            auto t0 = Clock::now();
            w.Frame(kFrame);
            double ms = Ms(Clock::now() - t0);
            if (frames++ < kWarmUp) {
                warmUp += ms;
                continue;
            }
            total += ms;
            worst = std::max(worst, ms);
            window.push_back(ms);
            windowSum += ms;
            if (static_cast<int>(window.size()) > kSecond) {
                windowSum -= window.front();
                window.pop_front();
            }
            if (static_cast<int>(window.size()) == kSecond) busiest = std::max(busiest, windowSum / kSecond);
        }
        mean = total / std::max(frames - kWarmUp, 1);
        won = bot.results().size() == 1 && bot.results()[0].won ? 1 : 0;
    }
    state.counters["frames"] = frames;
    state.counters["won"] = won;
    state.counters["first_second_ms"] = warmUp;
    state.counters["mean_frame_ms"] = mean;
    state.counters["busiest_second_ms"] = busiest;
    state.counters["worst_frame_ms"] = worst;
    state.counters["busiest_budget_share"] = busiest / kFrameBudgetMs;
}
BENCHMARK(BM_PlayLevel)->DenseRange(0, 19)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ReloadGamePlay(benchmark::State& state) {
    Game game(4);
    if (!game.runtime) {
        state.SkipWithError("the game did not start");
        return;
    }
    World& w = game.runtime->world();
    w.Frame(kFrame);
    double total = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        w.LoadScene("GamePlay"); // replaced at the end of the frame, started in the next one
        w.Frame(kFrame);
        w.Frame(kFrame);
        total += Ms(Clock::now() - t0);
    }
    double ms = total / static_cast<double>(state.iterations());
    state.counters["reload_ms"] = ms;
    state.counters["reload_frames_of_budget"] = ms / kFrameBudgetMs;
}
BENCHMARK(BM_ReloadGamePlay)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace br

BENCHMARK_MAIN();
