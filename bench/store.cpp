// Costs of the saved-data store, against the 60 Hz frame budget. Reads and unflushed writes are
// cheap enough for any frame; a flush is a disk sync and belongs to level ends and purchases.
#include <benchmark/benchmark.h>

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

// Share of one frame taken by one iteration, in percent.
void ReportFrameShare(benchmark::State& state) {
    state.counters["frame%"] = benchmark::Counter(
        kFrameSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GetInt(benchmark::State& state) {
    BenchStore b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.store->GetInt("cash", 50));
    ReportFrameShare(state);
}
BENCHMARK(BM_GetInt)->UseRealTime();

void BM_GetIntAbsent(benchmark::State& state) {
    BenchStore b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.store->GetInt("RateUs"));
    ReportFrameShare(state);
}
BENCHMARK(BM_GetIntAbsent)->UseRealTime();

void BM_PlayerPrefsGetComposite(benchmark::State& state) {
    BenchStore b;
    br::PlayerPrefs::Use(b.store.get());
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(br::PlayerPrefs::GetInt(br::IndexedKey("knifeStatus", i++ & 63)));
    br::PlayerPrefs::Use(nullptr);
    ReportFrameShare(state);
}
BENCHMARK(BM_PlayerPrefsGetComposite)->UseRealTime();

void BM_SetInt(benchmark::State& state) {
    BenchStore b;
    int i = 0;
    for (auto _ : state)
        b.store->SetInt("cash", i++);
    ReportFrameShare(state);
}
BENCHMARK(BM_SetInt)->UseRealTime();

void BM_SetIntAndFlush(benchmark::State& state) {
    BenchStore b;
    int i = 0;
    for (auto _ : state) {
        b.store->SetInt("cash", i++);
        b.store->Flush();
    }
    ReportFrameShare(state);
}
BENCHMARK(BM_SetIntAndFlush)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
