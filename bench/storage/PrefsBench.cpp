// Committed writes and reads of the SQLite store against the memory store, in one run. The goal:
// at least 10,000 committed writes a second (a value written every frame costs under 0.1 ms).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/MemoryPrefsStore.h"
#include "engine/storage/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { Memory, Sqlite };

constexpr int kKeys = 64;

// A store in a folder of its own, removed afterwards.
class BenchStore {
public:
    explicit BenchStore(Kind kind) {
        if (kind == Kind::Memory) {
            store_ = std::make_unique<engine::MemoryPrefsStore>();
        } else {
            std::string pattern = (fs::temp_directory_path() / "marrowick-bench-XXXXXX").string();
            if (mkdtemp(pattern.data())) {
                folder_ = pattern;
                store_ = std::move(engine::SqlitePrefsStore::Open(folder_ / "prefs.sqlite3").store);
            }
        }
        for (int i = 0; i < kKeys; ++i) keys_.push_back("Level" + std::to_string(i) + "Stars");
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    engine::PrefsStore* Get() const { return store_.get(); }
    const std::string& Key(size_t i) const { return keys_[i % kKeys]; }

private:
    fs::path folder_;
    std::unique_ptr<engine::PrefsStore> store_;
    std::vector<std::string> keys_;
};

const std::string kText = R"({"chapter":3,"stars":[3,2,3,1],"claimed":true})";

enum class Type { Int, Text };

// One committed write per iteration, round the keys.
void BM_Write(benchmark::State& state, Kind kind, Type type) {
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

void BM_Read(benchmark::State& state, Kind kind, Type type) {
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
BENCHMARK_CAPTURE(BM_Write, int_sqlite, Kind::Sqlite, Type::Int)->UseRealTime();
BENCHMARK_CAPTURE(BM_Write, int_memory, Kind::Memory, Type::Int)->UseRealTime();
BENCHMARK_CAPTURE(BM_Write, text_sqlite, Kind::Sqlite, Type::Text)->UseRealTime();
BENCHMARK_CAPTURE(BM_Write, text_memory, Kind::Memory, Type::Text)->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, int_sqlite, Kind::Sqlite, Type::Int)->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, int_memory, Kind::Memory, Type::Int)->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, text_sqlite, Kind::Sqlite, Type::Text)->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, text_memory, Kind::Memory, Type::Text)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
