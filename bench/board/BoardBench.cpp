// The grid's graph queries on boards of 11 columns and 12 to 200 rows, three-quarters full of
// three colours (fixed seed) or full of one colour (the worst case for clusters), against the
// plain breadth-first reference over a flat cell array. Before timing, every answer is checked
// against the reference as sets. Counters: `ratio` is the game's time over the reference's, and
// `ref_us` the reference's time per call.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BoardReference.h"
#include "engine/core/World.h"
#include "game/art/GameArt.h"
#include "game/board/Bubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/Level.h"
#include "game/board/LevelUtils.h"

namespace {

using bench_support::CellSet;
using bench_support::FlatBoard;
using Clock = std::chrono::steady_clock;
using Vorrendal::LevelUtils;

constexpr int kColumns = 11;
constexpr int kMaxRadius = 19;
constexpr uint64_t kSeed = 0x5eed0b0a4d;
constexpr int kChecked = 16;  // starts checked against the reference on the one-colour board

// A board and its flat copy; the world owns the bubbles.
struct Board {
    engine::World world;
    std::unique_ptr<Vorrendal::Level> level;
    FlatBoard flat;
    std::vector<Vorrendal::ColorBubble*> bubbles;  // reading order

    Board(int rows, bool oneColour) : level(std::make_unique<Vorrendal::Level>(rows, kColumns)) {
        Vorrendal::RegisterGameArt();
        bench_support::FillBoard(world, *level, kSeed + static_cast<uint64_t>(rows), oneColour ? 1 : 3,
                                 oneColour ? 1.0 : 0.75);
        flat = FlatBoard::Of(*level);
        for (int r = 0; r < level->Rows; ++r)
            for (int c = 0; c < kColumns - (r & 1); ++c)
                if (auto* b = dynamic_cast<Vorrendal::ColorBubble*>(level->GetTile(r, c))) bubbles.push_back(b);
    }
};

std::string Name(const char* query, int rows, bool oneColour) {
    return std::string(query) + " 11x" + std::to_string(rows) + (oneColour ? " one colour" : " three colours");
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Times `calls` runs of the reference, after the game's loop, and reports both.
template <class Reference>
void Report(benchmark::State& state, Clock::duration game, Reference&& reference) {
    const int64_t calls = std::max<int64_t>(state.iterations(), 1);
    const Clock::time_point start = Clock::now();
    for (int64_t i = 0; i < calls; ++i) reference(i);
    const double ref = Seconds(Clock::now() - start) / static_cast<double>(calls);
    const double ours = Seconds(game) / static_cast<double>(calls);
    state.counters["ratio"] = ours / ref;
    state.counters["ref_us"] = ref * 1e6;
}

void BM_GetMatches(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool oneColour = state.range(1) != 0;
    Board board(rows, oneColour);
    const auto& starts = board.bubbles;
    const size_t checked = oneColour ? std::min<size_t>(kChecked, starts.size()) : starts.size();
    for (size_t i = 0; i < checked; ++i) {
        Vorrendal::ColorBubble* b = starts[i * (starts.size() / checked)];
        bench_support::ExpectSameSets(Name("GetMatches", rows, oneColour),
                                      {bench_support::CellsOf(board.flat, LevelUtils::GetMatches(*board.level, b))},
                                      {bench_support::ReferenceCluster(board.flat, b->Row, b->Column)});
    }

    size_t next = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        auto group = LevelUtils::GetMatches(*board.level, starts[next]);
        benchmark::DoNotOptimize(group.data());
        if (++next == starts.size()) next = 0;
    }
    const Clock::duration game = Clock::now() - start;
    Report(state, game, [&](int64_t i) {
        const Vorrendal::ColorBubble* b = starts[static_cast<size_t>(i) % starts.size()];
        CellSet group = bench_support::ReferenceCluster(board.flat, b->Row, b->Column);
        benchmark::DoNotOptimize(group.data());
    });
}

void BM_FindFloatingIslands(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool oneColour = state.range(1) != 0;
    Board board(rows, oneColour);
    bench_support::ExpectSameSets(Name("FindFloatingIslands", rows, oneColour),
                                  bench_support::CellsOf(board.flat, LevelUtils::FindFloatingIslands(*board.level)),
                                  bench_support::ReferenceIslands(board.flat));

    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        auto islands = LevelUtils::FindFloatingIslands(*board.level);
        benchmark::DoNotOptimize(islands.data());
    }
    const Clock::duration game = Clock::now() - start;
    Report(state, game, [&](int64_t) {
        auto islands = bench_support::ReferenceIslands(board.flat);
        benchmark::DoNotOptimize(islands.data());
    });
}

// Every ring from radius 0 to 19 around the middle of the board, as a ring explosion asks them.
void BM_GetRing(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool oneColour = state.range(1) != 0;
    Board board(rows, oneColour);
    const int row = rows / 2;
    const int column = kColumns / 2;
    // The centre must hold a bubble: the first one from the middle of its row rightwards, wrapping.
    const int width = kColumns - (row & 1);
    Vorrendal::Bubble* centre = nullptr;
    for (int k = 0; k < width && !centre; ++k) centre = board.level->GetTile(row, (column + k) % width);
    if (!centre) {
        state.SkipWithError("no bubble in the middle row");
        return;
    }
    std::vector<CellSet> rings;
    for (int radius = 0; radius <= kMaxRadius; ++radius)
        rings.push_back(bench_support::CellsOf(board.flat, LevelUtils::GetRing(*board.level, centre, radius)));
    const std::vector<CellSet> reference =
        bench_support::ReferenceRings(board.flat, centre->Row, centre->Column, kMaxRadius);
    for (int radius = 0; radius <= kMaxRadius; ++radius)
        bench_support::ExpectSameSets(Name("GetRing", rows, oneColour) + " radius " + std::to_string(radius),
                                      {rings[static_cast<size_t>(radius)]}, {reference[static_cast<size_t>(radius)]});

    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        for (int radius = 0; radius <= kMaxRadius; ++radius) {
            auto ring = LevelUtils::GetRing(*board.level, centre, radius);
            benchmark::DoNotOptimize(ring.data());
        }
    }
    const Clock::duration game = Clock::now() - start;
    Report(state, game, [&](int64_t) {
        auto all = bench_support::ReferenceRings(board.flat, centre->Row, centre->Column, kMaxRadius);
        benchmark::DoNotOptimize(all.data());
    });
}

void Boards(benchmark::internal::Benchmark* b) {
    b->ArgNames({"rows", "one_colour"});
    for (int oneColour : {0, 1})
        for (int rows : {12, 30, 100, 200}) b->Args({rows, oneColour});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_GetMatches)->Apply(Boards);
BENCHMARK(BM_FindFloatingIslands)->Apply(Boards);
BENCHMARK(BM_GetRing)->Apply(Boards);

}  // namespace

BENCHMARK_MAIN();
