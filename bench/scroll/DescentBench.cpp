// The timer level's descent frame, headless: a full board of 11 columns and 20 rows under its
// grid, descending at Speed 4 (0.004 of a row step a frame), each frame's move added to the stored
// "scrolled_height", with the SQLite store and with the memory store. One iteration is one whole
// frame at 1/60 s. Counters: `still_frame_us`, the same board's frame with the descent switched
// off, measured in the same run; `descent_us`, what the descent adds to a frame, its store write
// included. A run whose stored height or grid does not follow the descent stops with an error.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/support/BenchStore.h"
#include "bench/support/BoardReference.h"
#include "engine/core/World.h"
#include "engine/storage/PrefsStore.h"
#include "game/art/GameArt.h"
#include "game/board/Bubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/LevelUtils.h"
#include "game/board/ScreenLayoutInfo.h"
#include "game/play/GameScroll.h"
#include "game/play/LevelGoal.h"
#include "game/play/LevelWiring.h"

namespace {

using bench_support::StoreKind;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 20;
constexpr int kColumns = 11;
constexpr int kSpeed = 4;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTile = 0.536f;
constexpr int kStillFrames = 2000;
constexpr int kCheckFrames = 60;

struct DescendingBoard {
    engine::World world;
    std::shared_ptr<Vorrendal::Level> level = std::make_shared<Vorrendal::Level>(kRows, kColumns);
    Vorrendal::GameScroll* scroll = nullptr;
    engine::GameObject* grid = nullptr;

    DescendingBoard() {
        Vorrendal::RegisterGameArt();
        const Vorrendal::ScreenLayoutInfo layout{kTile, Vorrendal::LevelUtils::getHeightOffset(kTile, kTile * 0.5f),
                                                 kTile * kColumns, kTile * kRows};
        grid = world.CreateObject("BubbleGrid");
        engine::GameObject* topLine = world.CreateObject("TopLine", grid);
        level->topLine = topLine;
        bench_support::FillBoard(world, *level, 0x5eed5c, 3, 1.0);
        for (const auto& row : level->Tiles)
            for (const auto& tile : row) {
                Vorrendal::Bubble* bubble = tile.Get();
                if (!bubble) continue;
                bubble->GetGameObject()->SetParent(grid, false);
                bubble->GetGameObject()->SetLocalPosition(
                    Vorrendal::LevelUtils::getBubbleGridPosition(bubble->Row, bubble->Column, layout));
            }

        engine::GameObject* screen = world.CreateObject("GameScreen");
        auto* logic = screen->AddComponent<Vorrendal::GameLogic>();
        auto info = std::make_shared<Vorrendal::LevelInfo>();
        info->Rows = kRows;
        info->Columns = kColumns;
        auto timer = std::make_shared<Vorrendal::TimerGoal>();
        timer->Speed = kSpeed;
        info->Goals = {timer};
        logic->levelInfo = info;
        logic->level = level;
        logic->GameStarted = true;

        scroll = screen->AddComponent<Vorrendal::GameScroll>();
        Vorrendal::WireLevel({.logic = logic, .scroll = scroll, .grid = grid});
        // Far below and far above: the run never fails the level nor drops a whole row.
        scroll->GOBottomLine = world.CreateObject("BottomLine");
        scroll->GOBottomLine->SetPosition({0, -1e6f, 0});
        scroll->ScrollLevelPosition = world.CreateObject("ScrollLevelPosition");
        scroll->ScrollLevelPosition->SetPosition({0, 1e6f, 0});
        scroll->SetGameInfo(level, layout.TileHeight, {}, topLine, logic);
        world.Frame(kFrame);  // everything starts
    }
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "descent benchmark: %s\n", what);
    std::abort();
}

void BM_DescentFrame(benchmark::State& state, StoreKind kind) {
    bench_support::BenchStore store(kind);
    if (!store.Get()) return state.SkipWithError("the store did not open");
    store.Install();
    DescendingBoard board;
    if (!board.scroll->isTimerLevel) Fail("the board is not a timer level");
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    const auto stored = [&prefs] {
        return static_cast<double>(prefs.GetFloat(Vorrendal::GameScroll::kScrolledHeightKey, 0));
    };
    const auto gridY = [&board] { return static_cast<double>(board.grid->Position().y); };
    const double perFrameMove = -0.001 * kSpeed * board.scroll->RowStep();

    // Benchmarks must not time a wrong answer: a second of frames, each moving the grid and
    // storing the move.
    double storedBefore = stored(), yBefore = gridY();
    for (int i = 0; i < kCheckFrames; ++i) board.world.Frame(kFrame);
    const double want = perFrameMove * kCheckFrames;
    if (std::fabs(stored() - storedBefore - want) > 1e-4) Fail("the stored height does not follow the descent");
    if (std::fabs(gridY() - yBefore - want) > 1e-4) Fail("the grid does not follow the descent");

    storedBefore = stored();
    yBefore = gridY();
    const auto descending = Clock::now();
    for (auto _ : state) board.world.Frame(kFrame);
    const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    const double perFrame = std::chrono::duration<double>(Clock::now() - descending).count() / frames;
    // Long runs sum many small floats; a tenth either way still shows every frame moved.
    const double moved = perFrameMove * frames;
    if (std::fabs(stored() - storedBefore - moved) > 0.1 * std::fabs(moved) ||
        std::fabs(gridY() - yBefore - moved) > 0.1 * std::fabs(moved))
        Fail("the timed frames did not all descend");

    board.scroll->isScrollDisabled = true;
    const float stillY = board.grid->Position().y;
    const auto start = Clock::now();
    for (int i = 0; i < kStillFrames; ++i) board.world.Frame(kFrame);
    const double still = std::chrono::duration<double>(Clock::now() - start).count() / kStillFrames;
    if (board.grid->Position().y != stillY) Fail("a disabled descent still moved the grid");

    state.SetLabel(bench_support::NameOf(kind));
    state.counters["still_frame_us"] = still * 1e6;
    state.counters["descent_us"] = (perFrame - still) * 1e6;
}

// Real time: a committed write waits on the file system, not only on the CPU.
BENCHMARK_CAPTURE(BM_DescentFrame, sqlite, StoreKind::Sqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DescentFrame, memory, StoreKind::Memory)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
