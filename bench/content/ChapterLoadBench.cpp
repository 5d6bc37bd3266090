// Chapter loads against a bare parse of the same bytes, timed side by side in each iteration:
// - the packed load of chapter 5 (read from the resources folder, records, the full check), which
//   runs inside one frame (goal: under 5 ms, `ms`);
// - a cache-hit load of a downloaded chapter (the file read, its digest checked, records, the
//   full check), which the map waits for in one frame too.
// `ratio` is the load's time over the parse's; `bytes` what one loaded chapter holds in memory.
// Chapter 5 is the shipped chapter 1's levels renumbered to fill chapter 5's twenty.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "engine/content/ContentCache.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/board/ChapterContentLoader.h"
#include "tests/support/ChapterBundles.h"
#include "tests/support/ContentFixture.h"

namespace {

std::atomic<long long> liveBytes{0};

}  // namespace

// Every allocation of the program is counted, so a load's lasting cost can be read off.
void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    liveBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using Clock = std::chrono::steady_clock;
using Vorrendal::ChapterContentLoader;

constexpr int kChapter = 5;
const std::string kAddress = "https://store.example/b41/chapter5";

const std::string& ChapterText() {
    static const std::string text = [] {
        const engine::Json shipped =
            *engine::ParseJson(testing_support::ReadFile(testing_support::SourceResources() / "AssetBundles" /
                                                         "chapter1.json"))
                 .value;
        return engine::Dump(testing_support::ChapterBundle(kChapter, shipped));
    }();
    return text;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs `load` and a bare parse once each per iteration, timing only `load` for the benchmark.
template <class Load> void SideBySide(benchmark::State& state, Load load) {
    double loadTotal = 0;
    double parseTotal = 0;
    long long bytes = 0;
    for (auto _ : state) {
        const long long before = liveBytes.load();
        const Clock::time_point start = Clock::now();
        std::shared_ptr<Vorrendal::ChapterData> chapter = load();
        const Clock::time_point loaded = Clock::now();
        bytes = liveBytes.load() - before;
        benchmark::DoNotOptimize(chapter);
        if (!chapter) {
            state.SkipWithError("the chapter did not load");
            return;
        }
        state.PauseTiming();
        chapter.reset();
        const Clock::time_point parseStart = Clock::now();
        engine::ParseResult parsed = engine::ParseJson(ChapterText());
        benchmark::DoNotOptimize(parsed);
        const Clock::time_point parsedAt = Clock::now();
        state.ResumeTiming();
        loadTotal += Seconds(loaded - start);
        parseTotal += Seconds(parsedAt - parseStart);
    }
    state.counters["ratio"] = parseTotal > 0 ? loadTotal / parseTotal : 0;
    state.counters["ms"] = 1000 * loadTotal / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ChapterText().size()));
}

void BM_PackedChapter5(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    const testing_support::ContentFolder folder;
    folder.WriteChapterText(kChapter, ChapterText());
    SideBySide(state, [] { return ChapterContentLoader::LoadPacked(kChapter); });
}
BENCHMARK(BM_PackedChapter5)->Unit(benchmark::kMicrosecond);

void BM_CacheHitChapter5(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    const testing_support::TempFolder temp;
    const engine::ContentCache cache(temp.Path());
    if (!cache.Write(kAddress, 5, ChapterText())) {
        state.SkipWithError("the cache could not be written");
        return;
    }
    SideBySide(state, [&cache] {
        const std::optional<std::string> body = cache.Read(kAddress, 5, ChapterContentLoader::kMaxFileBytes);
        return body ? ChapterContentLoader::Accept(ChapterContentLoader::Check(kChapter, *body)) : nullptr;
    });
}
BENCHMARK(BM_CacheHitChapter5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
