// Costs of the saved-data store, against the 60 Hz frame budget. Reads and unflushed writes are
// cheap enough for any frame; a flush is a disk sync and belongs to level ends and purchases.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// A store in a fresh temporary folder with a game-sized set of keys.
struct BenchStore {
    std::filesystem::path dir;
    std::unique_ptr<br::KeyValueStore> store;

    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bladerail-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        store = br::KeyValueStore::Open(dir, nullptr);
        if (!store) std::abort();
        for (int i = 0; i < 64; ++i)
            store->SetInt(br::IndexedKey("knifeStatus", i), 1);
        store->SetInt("cash", 50);
        store->Flush();
    }
    ~BenchStore() {
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

// Times the loop body and reports the share of one frame an iteration takes, in percent (the
// library's own rate counters print as times, which reads wrongly here).
template <class F> void RunTimed(benchmark::State& state, F&& body) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    double perIteration =
        elapsed.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["frame%"] = 100.0 * perIteration / kFrameSeconds;
}

void BM_GetInt(benchmark::State& state) {
    BenchStore b;
    RunTimed(state, [&] { benchmark::DoNotOptimize(b.store->GetInt("cash", 50)); });
}
BENCHMARK(BM_GetInt)->UseRealTime();

void BM_GetIntAbsent(benchmark::State& state) {
    BenchStore b;
    RunTimed(state, [&] { benchmark::DoNotOptimize(b.store->GetInt("RateUs")); });
}
BENCHMARK(BM_GetIntAbsent)->UseRealTime();

// The way game code reads a composite key: building it, then going through the slot.
void BM_PlayerPrefsGetComposite(benchmark::State& state) {
    BenchStore b;
    br::PlayerPrefs::Use(b.store.get());
    int i = 0;
    RunTimed(state, [&] {
        benchmark::DoNotOptimize(br::PlayerPrefs::GetInt(br::IndexedKey("knifeStatus", i++ & 63)));
    });
    br::PlayerPrefs::Use(nullptr);
}
BENCHMARK(BM_PlayerPrefsGetComposite)->UseRealTime();

void BM_SetInt(benchmark::State& state) {
    BenchStore b;
    int i = 0;
    RunTimed(state, [&] { b.store->SetInt("cash", i++); });
}
BENCHMARK(BM_SetInt)->UseRealTime();

// A flushing write (level, cash, doll parts): dominated by the disk sync of the log.
void BM_SetIntAndFlush(benchmark::State& state) {
    BenchStore b;
    int i = 0;
    RunTimed(state, [&] {
        b.store->SetInt("cash", i++);
        b.store->Flush();
    });
}
BENCHMARK(BM_SetIntAndFlush)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
