// Committed writes and reads of the SQLite store against the memory store, in one run. The goal:
// at least 10,000 committed writes a second (a value written every frame costs under 0.1 ms).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/BenchStore.h"

namespace {

using bench_support::StoreKind;

constexpr int kKeys = 64;

// The benchmark's store and the keys it writes round.
class BenchStore : public bench_support::BenchStore {
public:
    explicit BenchStore(StoreKind kind) : bench_support::BenchStore(kind) {
        for (int i = 0; i < kKeys; ++i) keys_.push_back("Level" + std::to_string(i) + "Stars");
    }
    const std::string& Key(size_t i) const { return keys_[i % kKeys]; }

private:
    std::vector<std::string> keys_;
};

const std::string kText = R"({"chapter":3,"stars":[3,2,3,1],"claimed":true})";

enum class Type { Int, Text };

// One committed write per iteration, round the keys.
void BM_Write(benchmark::State& state, StoreKind kind, Type type) {
    BenchStore bench(kind);
    if (!bench.Get()) return state.SkipWithError("the store did not open");
    size_t i = 0;
    for (auto _ : state) {
        if (type == Type::Int)
            bench.Get()->SetInt(bench.Key(i), static_cast<int32_t>(i));
        else
            bench.Get()->SetString(bench.Key(i), kText);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Read(benchmark::State& state, StoreKind kind, Type type) {
    BenchStore bench(kind);
    if (!bench.Get()) return state.SkipWithError("the store did not open");
    for (int k = 0; k < kKeys; ++k) {
        if (type == Type::Int)
            bench.Get()->SetInt(bench.Key(k), k);
        else
            bench.Get()->SetString(bench.Key(k), kText);
    }
    size_t i = 0;
    for (auto _ : state) {
        if (type == Type::Int)
            benchmark::DoNotOptimize(bench.Get()->GetInt(bench.Key(i++)));
        else
            benchmark::DoNotOptimize(bench.Get()->GetString(bench.Key(i++)));
    }
    state.SetItemsProcessed(state.iterations());
}

// Real time: a committed write waits on the file system, not only on the CPU.
BENCHMARK_CAPTURE(BM_Write, int_sqlite, StoreKind::Sqlite, Type::Int)->UseRealTime();
BENCHMARK_CAPTURE(BM_Write, int_memory, StoreKind::Memory, Type::Int)->UseRealTime();
BENCHMARK_CAPTURE(BM_Write, text_sqlite, StoreKind::Sqlite, Type::Text)->UseRealTime();
BENCHMARK_CAPTURE(BM_Write, text_memory, StoreKind::Memory, Type::Text)->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, int_sqlite, StoreKind::Sqlite, Type::Int)->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, int_memory, StoreKind::Memory, Type::Int)->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, text_sqlite, StoreKind::Sqlite, Type::Text)->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, text_memory, StoreKind::Memory, Type::Text)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
