// One store write per frame while another program holds the file's write lock, against the same
// write with the file free, each as a ratio to a free write (the memory store) timed in the same
// run. The goal: a locked file never stalls a frame. Its writes are kept and tried again at most
// every retry interval, each try waiting only the busy timeout, so the worst frame stays within a
// few milliseconds (`worst_ms`) and the mean near a free write's.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/support/BenchStore.h"
#include "engine/storage/MemoryPrefsStore.h"

namespace {

using bench_support::StoreKind;
using Clock = std::chrono::steady_clock;

constexpr int kKeys = 64;

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("level_stars_" + std::to_string(i));
    return keys;
}

// Another program's connection holding the write lock while it lives.
class HeldLock {
public:
    explicit HeldLock(const std::filesystem::path& path) {
        if (sqlite3_open(path.c_str(), &db_) == SQLITE_OK)
            held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldLock() {
        if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    bool Held() const { return held_; }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

enum class Lock { Free, Held };

void BM_FrameWrite(benchmark::State& state, Lock lock) {
    bench_support::BenchStore bench(StoreKind::Sqlite);
    auto* store = dynamic_cast<engine::SqlitePrefsStore*>(bench.Get());
    if (!store) return state.SkipWithError("the store did not open");
    const std::vector<std::string> keys = Keys();
    for (int i = 0; i < kKeys; ++i) store->SetInt(keys[static_cast<size_t>(i)], 0);
    auto held = lock == Lock::Held ? std::make_unique<HeldLock>(store->Path()) : nullptr;
    if (held && !held->Held()) return state.SkipWithError("the lock could not be taken");

    // A frame: one write, then the end-of-frame retry of whatever is kept.
    Clock::duration worst{};
    Clock::duration total{};
    size_t i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store->SetInt(keys[i % kKeys], static_cast<int32_t>(i));
        store->Retry();
        const auto took = Clock::now() - start;
        worst = std::max(worst, took);
        total += took;
        ++i;
    }
    state.counters["kept"] = static_cast<double>(store->PendingCount());
    held.reset();
    store->Flush();

    // The free write: the same writes into the memory store.
    engine::MemoryPrefsStore memory;
    const auto begin = Clock::now();
    for (size_t n = 0; n < i; ++n) memory.SetInt(keys[n % kKeys], static_cast<int32_t>(n));
    const auto free = Clock::now() - begin;
    benchmark::DoNotOptimize(memory.GetInt(keys[0]));

    const double frames = static_cast<double>(std::max<size_t>(i, 1));
    const double ours = std::chrono::duration<double>(total).count() / frames;
    const double reference = std::max(std::chrono::duration<double>(free).count() / frames, 1e-12);
    state.counters["ratio"] = ours / reference;
    state.counters["free_us"] = reference * 1e6;
    state.counters["mean_us"] = ours * 1e6;
    state.counters["worst_ms"] = std::chrono::duration<double, std::milli>(worst).count();
}

BENCHMARK_CAPTURE(BM_FrameWrite, unlocked, Lock::Free)->UseRealTime();
BENCHMARK_CAPTURE(BM_FrameWrite, locked, Lock::Held)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
