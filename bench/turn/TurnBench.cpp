// One whole turn, headless, on an 11 x 200 board built through the scene's pools and factory,
// with the level's fall anchors, so every faller flies its curve as in play. `BM_WholeTurn`: the
// shot completes a red cluster of 204 bubbles holding an island of 808 (the board is below, see
// `Layout::Floor`). `BM_WholeTurnEverythingFalls`: the cluster is the top 19 rows and the whole
// rest of the board, about 1,900 bubbles, falls. Timed from the landing to
// the turn's completion and on to quiet, frame by frame at 1/60 s. Counters: `complete_ms` and
// `quiet_ms` (CPU time per turn), `worst_frame_ms` (each frame timed in the game thread's own CPU
// time, so a moment the system gives another program is not counted as the frame's), `frames`,
// `frames_over_2ms` (per turn), `worst_frame_at`, and `ratio`, the turn's CPU time
// to completion over the plain reference resolving the same board (cluster, then islands).
// A second benchmark times the fall's last frame alone: the whole board going back to its pools.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BoardReference.h"
#include "tests/support/BoardPicture.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "game/art/GameArt.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleFactory.h"
#include "game/board/BubblePool.h"
#include "game/board/ColorBubble.h"
#include "game/board/FxPool.h"
#include "game/board/GameState.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/LevelUtils.h"
#include "game/board/ObjectPool.h"
#include "game/board/PooledObject.h"
#include "game/board/ScoreManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/EndGameBubbleSequence.h"
#include "game/play/GameScreen.h"
#include "game/play/GameUi.h"
#include "game/play/GameScroll.h"
#include "game/play/HUDGoals.h"
#include "game/play/LevelGoal.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/ScoreText.h"
#include "game/play/ScoreWidget.h"

namespace {

using Vorrendal::ColorBubbleType;

constexpr int kRows = 200;
constexpr int kColumns = 11;
constexpr int kShotColumn = 5;

// Two boards. `Floor`: a red cluster of 204 bubbles (rows 0 to 23) holding an island of 808
// (rows 24 to 118), the least the turn must handle; the rest of the board hangs from a pillar
// down column 0, kept apart by an empty column 1 and an empty row 119, and stays. `Whole`: the
// cluster is the top 19 rows (about 200 bubbles) and everything below, about 1,900, falls.
enum class Layout { Floor, Whole };

// What a cell holds: -1 empty, else a colour.
int CellColour(Layout layout, int r, int c) {
    const ColorBubbleType others[] = {ColorBubbleType::Green, ColorBubbleType::Blue, ColorBubbleType::Yellow,
                                      ColorBubbleType::Purple};
    const int other = static_cast<int>(others[(r * 7 + c * 3) % 4]);
    const int red = static_cast<int>(ColorBubbleType::Red);
    if (layout == Layout::Whole) return r < 19 ? red : other;
    if (c == 0) return other;                // the pillar
    if (r < 120 && c == 1) return -1;        // the gap beside it
    if (r < 24) return red;                  // the cluster
    if (r < 119) return other;               // the island
    if (r == 119) return -1;                 // the gap below it
    return other;                            // hangs from the pillar
}
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameCap = 60 * 60;

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// This thread's CPU time, for single frames.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct TurnBoard {
    engine::World world;
    std::shared_ptr<Vorrendal::Level> level;
    Vorrendal::GameLogic* logic = nullptr;
    Vorrendal::BubbleFactory* factory = nullptr;
    Vorrendal::PlayerBubbles* launcher = nullptr;
    Vorrendal::ScreenLayoutInfo layout;
    engine::GameObject* grid = nullptr;
    engine::GameObject* topLine = nullptr;

    // `rows` full rows of bubbles; 0 leaves the board empty, as after a won level.
    explicit TurnBoard(int rows = kRows, Layout shape = Layout::Floor) {
        Vorrendal::RegisterGameArt();
        engine::PrefsStore::Install(nullptr);
        engine::GameObject* pools = engine::Templates::Load(Vorrendal::BubblePool::kPoolsTemplate).Instantiate();
        for (Vorrendal::ObjectPool* pool : pools->GetComponentsInChildren<Vorrendal::ObjectPool>(true))
            pool->Initialize();
        engine::GameObject* screen = world.CreateObject("GameScreen");
        logic = screen->AddComponent<Vorrendal::GameLogic>();
        factory = screen->AddComponent<Vorrendal::BubbleFactory>();
        factory->GameLogic = logic;
        factory->BubblePool = pools->GetComponentInChildren<Vorrendal::BubblePool>();
        logic->bubbleFactory = factory;
        logic->fxPool = pools->GetComponentInChildren<Vorrendal::FxPool>();
        auto* gameScreen = screen->AddComponent<Vorrendal::GameScreen>();
        auto* scroll = screen->AddComponent<Vorrendal::GameScroll>();
        launcher = screen->AddComponent<Vorrendal::PlayerBubbles>();
        auto* goals = screen->AddComponent<Vorrendal::HUDGoals>();
        launcher->gameLogic = logic;
        scroll->gameScreen = gameScreen;
        logic->gameScreen = gameScreen;
        logic->gameScroll = scroll;
        logic->playerBubbles = launcher;
        logic->hudGoals = goals;

        const float tile = 0.536f;
        layout = Vorrendal::ScreenLayoutInfo{tile, Vorrendal::LevelUtils::getHeightOffset(tile, tile * 0.5f),
                                             tile * kColumns, tile * std::max(rows, 1)};
        level = std::make_shared<Vorrendal::Level>(std::max(rows, 1), kColumns);
        grid = world.CreateObject("BubbleGrid");
        scroll->bubbleGrid = grid;
        topLine = world.CreateObject("TopLine", grid);
        topLine->SetLocalPosition({0, layout.TileHeight * 0.5f + 0.11f, 0});
        level->topLine = topLine;
        std::vector<std::vector<engine::Vec2>> positions;
        for (int r = 0; r < std::max(rows, 1); ++r) {
            auto& row = positions.emplace_back();
            const int width = kColumns - (r & 1);
            for (int c = 0; c < width; ++c) {
                row.push_back(Vorrendal::LevelUtils::getBubbleGridPosition(r, c, layout).XY());
                if (r >= rows || (r == 0 && c == kShotColumn)) continue;  // empty, or where the shot lands
                const int colour = CellColour(shape, r, c);
                if (colour < 0) continue;
                engine::GameObject* object = factory->CreateBubbleWithColor(static_cast<ColorBubbleType>(colour));
                object->SetParent(grid, false);
                object->SetLocalPosition(engine::Vec3(row.back()));
                auto* bubble = object->GetComponent<Vorrendal::Bubble>();
                bubble->Row = r;
                bubble->Column = c;
                level->Tiles[static_cast<size_t>(r)][static_cast<size_t>(c)] = bubble;
            }
        }
        MakeFallAnchors(-layout.TotalHeight - layout.TileHeight);
        auto info = std::make_shared<Vorrendal::LevelInfo>();
        info->Rows = std::max(rows, 1);
        info->Columns = kColumns;
        info->Goals = {std::make_shared<Vorrendal::ClearBubblesGoal>()};
        logic->SetGameInfo(level, info, layout.TileWidth, layout.TileHeight, layout.TotalWidth, layout.TotalHeight,
                           std::move(positions), topLine);
        logic->GameStarted = true;
    }

    // The fall's pivots, walls and collection clip under the board's lowest row, as the level
    // screen lays them out: every faller flies its curve to the collection point.
    void MakeFallAnchors(float bottom) {
        auto wall = [&](const char* name, float x) {
            engine::GameObject* object = world.CreateObject(name);
            object->SetPosition({x, 0, 0});
            return object;
        };
        testing_support::MakeFallHelper(bottom, wall("LeftWall", -0.2f), wall("RightWall", layout.TotalWidth + 0.2f));
    }

    bool Quiet() const {
        return !logic->HasPendingWork() && engine::Tween::ActiveCount() == 0 && world.RunningRoutineCount() == 0;
    }
};

void WholeTurn(benchmark::State& state, Layout shape) {
    double completeTotal = 0;
    double quietTotal = 0;
    double referenceTotal = 0;
    double worstFrame = 0;
    int frames = 0;
    int worstAt = 0;
    int overBudget = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<TurnBoard>(kRows, shape);
        const bench_support::FlatBoard flat = bench_support::FlatBoard::Of(*board->level);
        engine::GameObject* shotObject = board->factory->CreateBubbleWithColor(ColorBubbleType::Red);
        auto* shot = shotObject->GetComponent<Vorrendal::Bubble>();
        shotObject->SetPosition(Vorrendal::LevelUtils::getGamePositionFromGridPosition(
            0, kShotColumn, board->layout, board->topLine));
        board->logic->currentTurnActive = true;
        board->logic->scoreManager->startnewTurn();
        board->launcher->LastShotBubble = shot;
        Vorrendal::Bubble* hit = board->level->GetTile(0, kShotColumn - 1);
        // In play the board has been up for many frames before a shot lands: its components
        // have started. One untimed frame does that here.
        board->world.Frame(kFrame);
        state.ResumeTiming();

        const double start = CpuSeconds();
        double completed = -1;
        // The landing happens in the first frame's work, as the flight's end would call it.
        const double landing = ThreadSeconds();
        board->logic->HandleMatches(shot, hit);
        double landingFrame = ThreadSeconds() - landing;
        int n = 0;
        for (; n < kFrameCap && !board->Quiet(); ++n) {
            const double t0 = ThreadSeconds();
            board->world.Frame(kFrame);
            double spent = ThreadSeconds() - t0;
            if (n == 0) spent += landingFrame;
            if (spent > worstFrame) worstAt = n;
            worstFrame = std::max(worstFrame, spent);
            if (spent > 0.002) ++overBudget;
            if (completed < 0 && !board->logic->currentTurnActive) completed = CpuSeconds() - start;
        }
        if (n == 0) worstFrame = std::max(worstFrame, landingFrame);
        const double quiet = CpuSeconds() - start;
        if (completed < 0) completed = quiet;
        completeTotal += completed;
        quietTotal += quiet;
        frames = n;

        const double refStart = CpuSeconds();
        bench_support::FlatBoard after = flat;
        after.cells[static_cast<size_t>(after.Index(0, kShotColumn))] = static_cast<int8_t>(ColorBubbleType::Red);
        const bench_support::CellSet cluster = bench_support::ReferenceCluster(after, 0, kShotColumn);
        for (int cell : cluster) after.cells[static_cast<size_t>(cell)] = bench_support::kEmpty;
        const auto islands = bench_support::ReferenceIslands(after);
        benchmark::DoNotOptimize(islands.data());
        referenceTotal += CpuSeconds() - refStart;

        state.PauseTiming();
        if (cluster.size() < 200) state.SkipWithError("the cluster is under 200 bubbles");
        size_t hanging = 0;
        for (const auto& island : islands) hanging += island.size();
        if (hanging < 800) state.SkipWithError("the island is under 800 bubbles");
        board.reset();
        state.ResumeTiming();
    }
    const double turns = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["complete_ms"] = completeTotal / turns * 1e3;
    state.counters["quiet_ms"] = quietTotal / turns * 1e3;
    state.counters["worst_frame_ms"] = worstFrame * 1e3;
    state.counters["frames"] = frames;
    state.counters["worst_frame_at"] = worstAt;
    state.counters["frames_over_2ms"] = overBudget / turns;
    state.counters["ratio"] = referenceTotal > 0 ? completeTotal / referenceTotal : 0;
}

void BM_WholeTurn(benchmark::State& state) { WholeTurn(state, Layout::Floor); }
void BM_WholeTurnEverythingFalls(benchmark::State& state) { WholeTurn(state, Layout::Whole); }

BENCHMARK(BM_WholeTurn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholeTurnEverythingFalls)->Unit(benchmark::kMillisecond)->Iterations(3);

// The end of a big fall in isolation: every bubble of the board, still under the grid, goes
// back to its pool in one go (as the fallers' routines do in one frame). Counters:
// `ns_per_return`, and `ratio` over a plain reference that only moves as many pointers between
// two lists and clears a flag on each.
void BM_PoolReturns(benchmark::State& state) {
    double engineTotal = 0;
    double referenceTotal = 0;
    size_t returned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<TurnBoard>(kRows, Layout::Whole);
        std::vector<engine::GameObject*> objects;
        for (const auto& row : board->level->Tiles)
            for (const auto& cell : row)
                if (Vorrendal::Bubble* b = cell.Get()) objects.push_back(b->GetGameObject());
        struct Plain {
            bool active = true;
        };
        std::vector<Plain> plain(objects.size());
        std::vector<Plain*> from;
        for (Plain& p : plain) from.push_back(&p);
        std::vector<Plain*> to;
        state.ResumeTiming();

        const double start = CpuSeconds();
        for (engine::GameObject* o : objects) Vorrendal::PooledObject::ReturnToPool(o);
        engineTotal += CpuSeconds() - start;

        const double refStart = CpuSeconds();
        for (size_t i = 0; i < from.size(); ++i) {
            Plain* p = from[i];
            p->active = false;
            to.push_back(p);
        }
        from.clear();
        benchmark::DoNotOptimize(to.data());
        referenceTotal += CpuSeconds() - refStart;

        state.PauseTiming();
        returned = objects.size();
        if (board->grid->ChildCount() > 1) state.SkipWithError("bubbles stayed under the grid");
        board.reset();
        state.ResumeTiming();
    }
    const double turns = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["returns"] = static_cast<double>(returned);
    state.counters["ns_per_return"] = returned ? engineTotal / turns / static_cast<double>(returned) * 1e9 : 0;
    state.counters["ratio"] = referenceTotal > 0 ? engineTotal / referenceTotal : 0;
}

BENCHMARK(BM_PoolReturns)->Unit(benchmark::kMillisecond)->Iterations(5);

// The leftover-shot bonus at its busiest: nine bubbles on the ring above the launcher burst in
// one frame for 1000, 2000, ... 9000 points, each with its floating score label, while the HUD's
// score runs past all three stars. Timed from the bursts to the end of that frame, then on to
// quiet (the labels back in their pool). Counters: `burst_frame_us` (the bursts and their
// frame), `worst_frame_us` (any frame after), `labels` (labels shown by the burst), and `ratio`,
// the burst frame over a plain reference that adds the nine scores and formats them as text.
void BM_BonusBurstFrame(benchmark::State& state) {
    constexpr int kBursts = 9;
    double burstTotal = 0;
    double referenceTotal = 0;
    double worstFrame = 0;
    double labels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<TurnBoard>(0);
        engine::World& world = board->world;
        engine::GameObject* poolObject = world.CreateObject("ScoreTextPool");
        auto* pool = poolObject->AddComponent<Vorrendal::ObjectPool>();
        pool->Prefab = engine::Templates::Load(Vorrendal::ScoreText::kTemplatePath);
        pool->InitialSize = kBursts;
        pool->Initialize();
        board->logic->scoreTextPool = pool;
        // The HUD's score with its bar, markers and flying stars.
        engine::GameObject* hud = world.CreateObject("Score");
        auto* ui = hud->AddComponent<Vorrendal::GameUi>();
        auto* widget = hud->AddComponent<Vorrendal::ScoreWidget>();
        ui->scoreWidget = widget;
        widget->scoreText = world.CreateObject("Digits", hud)->AddComponent<engine::ui::Text>();
        engine::GameObject* bar = world.CreateObject("Bar", hud);
        bar->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({330, 30});
        widget->progressBarImage = bar->AddComponent<engine::ui::Image>();
        engine::Ref<Vorrendal::ScoreStarWidget>* markers[] = {&widget->star1Image, &widget->star2Image,
                                                              &widget->star3Image};
        engine::Ref<engine::GameObject>* flyers[] = {&widget->animSprite1, &widget->animSprite2,
                                                     &widget->animSprite3};
        for (int k = 0; k < 3; ++k) {
            engine::GameObject* marker = world.CreateObject("Marker", hud);
            marker->AddComponent<engine::ui::RectTransform>();
            auto* star = marker->AddComponent<Vorrendal::ScoreStarWidget>();
            star->Image = marker->AddComponent<engine::ui::Image>();
            *markers[k] = star;
            engine::GameObject* flyer = world.CreateObject("FlyingStar", hud);
            flyer->SetActive(false);
            *flyers[k] = flyer;
        }
        widget->Fill(1000, 2000, 3000);
        board->logic->gameUi = ui;
        const ColorBubbleType colours[] = {ColorBubbleType::Red, ColorBubbleType::Green, ColorBubbleType::Blue,
                                           ColorBubbleType::Yellow, ColorBubbleType::Purple};
        std::vector<Vorrendal::Bubble*> ring;
        for (int i = 0; i < kBursts; ++i) {
            engine::GameObject* object = board->factory->CreateBubbleWithColor(colours[i % 5]);
            const engine::Vec2 at = Vorrendal::EndGameBubbleSequence::kRing[i % 8];
            object->SetPosition({at.x, at.y, 0});
            ring.push_back(object->GetComponent<Vorrendal::Bubble>());
        }
        world.Frame(kFrame);  // everything started
        state.ResumeTiming();

        const double t0 = ThreadSeconds();
        for (int i = 0; i < kBursts; ++i) {
            ring[static_cast<size_t>(i)]->score = Vorrendal::EndGameBubbleSequence::kPointsPerPlace * (i + 1);
            board->logic->DestroyBubble(ring[static_cast<size_t>(i)]);
        }
        world.Frame(kFrame);
        burstTotal += ThreadSeconds() - t0;

        const double r0 = ThreadSeconds();
        int total = 0;
        std::vector<std::string> texts;
        for (int i = 0; i < kBursts; ++i) {
            total += Vorrendal::EndGameBubbleSequence::kPointsPerPlace * (i + 1);
            texts.push_back(std::to_string(total));
        }
        benchmark::DoNotOptimize(texts.data());
        referenceTotal += ThreadSeconds() - r0;

        state.PauseTiming();
        labels = static_cast<double>(world.FindObjectsOfType<Vorrendal::ScoreText>().size());
        if (labels != kBursts) state.SkipWithError("not every burst showed its label");
        state.ResumeTiming();
        for (int n = 0; n < kFrameCap && !board->Quiet(); ++n) {
            const double f0 = ThreadSeconds();
            world.Frame(kFrame);
            worstFrame = std::max(worstFrame, ThreadSeconds() - f0);
        }

        state.PauseTiming();
        if (board->logic->gameState->Score != 45000) state.SkipWithError("the bonus did not score 45,000");
        if (!widget->star3Achieved) state.SkipWithError("the third star was not reached");
        board.reset();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["burst_frame_us"] = burstTotal / runs * 1e6;
    state.counters["worst_frame_us"] = worstFrame * 1e6;
    state.counters["labels"] = labels;
    state.counters["ratio"] = referenceTotal > 0 ? burstTotal / referenceTotal : 0;
}

BENCHMARK(BM_BonusBurstFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
