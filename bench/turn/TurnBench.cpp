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
// `BM_SpecialChainTurn`: a shot from below touches a bomb whose neighbour, a horizontal bomb,
// takes the lowest row with a colour bomb, fire crackers, a tint bomb and a line blast, on the
// board scrolled as in play (the lowest rows in view); `ratio` is its time to quiet over a plain
// turn of the same board popping a cluster of as many bubbles. `BM_WingsAndChameleonsTurn`: the
// floor's cluster drops 50 winged bubbles, which fly to cells near the bottom, and 200 chameleons
// change colour as the turn completes; `ratio` is over the same turn with plain bubbles.
// A further benchmark times the fall's last frame alone: the whole board going back to its pools.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BoardReference.h"
#include "tests/support/BoardPicture.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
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
#include "game/board/TileInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/EndGameBubbleSequence.h"
#include "game/play/GameScreen.h"
#include "game/play/GameUi.h"
#include "game/play/GameScroll.h"
#include "game/play/HUDGoals.h"
#include "game/play/LevelGoal.h"
#include "game/play/LevelWiring.h"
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
// What a cell of a shaped board holds: nothing, a colour bubble (a chameleon, winged or not), or
// a special.
struct Cell {
    int colour = -1;
    int special = -1;
    bool chameleon = false;
    bool wings = false;
    static Cell Colour(int c) { return Cell{c}; }
};
using Shape = std::function<Cell(int r, int c)>;

Shape ColourShape(Layout layout) {
    return [layout](int r, int c) { return Cell::Colour(CellColour(layout, r, c)); };
}

// The level screen's view: half its height, and where a scrolled board's lowest row sits in it.
constexpr float kViewHalfHeight = 5.343792f;
constexpr float kLowestRowY = -4.0f;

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
    explicit TurnBoard(int rows = kRows, Layout layout = Layout::Floor) : TurnBoard(rows, ColourShape(layout)) {}
    // With `scrolled`, the board is scrolled up as in play, its lowest row above the launcher, and
    // the level screen's camera shows the lowest rows: only those are in view.
    TurnBoard(int rows, const Shape& shape, bool scrolled = false) {
        Vorrendal::RegisterGameArt();
        engine::PrefsStore::Install(nullptr);
        engine::GameObject* pools = engine::Templates::Load(Vorrendal::BubblePool::kPoolsTemplate).Instantiate();
        for (Vorrendal::ObjectPool* pool : pools->GetComponentsInChildren<Vorrendal::ObjectPool>(true))
            pool->Initialize();
        engine::GameObject* screen = world.CreateObject("GameScreen");
        logic = screen->AddComponent<Vorrendal::GameLogic>();
        factory = screen->AddComponent<Vorrendal::BubbleFactory>();
        Vorrendal::WireLevel({.logic = logic,
                              .factory = factory,
                              .bubblePool = pools->GetComponentInChildren<Vorrendal::BubblePool>(),
                              .fxPool = pools->GetComponentInChildren<Vorrendal::FxPool>()});
        auto* gameScreen = screen->AddComponent<Vorrendal::GameScreen>();
        auto* scroll = screen->AddComponent<Vorrendal::GameScroll>();
        launcher = screen->AddComponent<Vorrendal::PlayerBubbles>();
        auto* goals = screen->AddComponent<Vorrendal::HUDGoals>();

        const float tile = 0.536f;
        layout = Vorrendal::ScreenLayoutInfo{tile, Vorrendal::LevelUtils::getHeightOffset(tile, tile * 0.5f),
                                             tile * kColumns, tile * std::max(rows, 1)};
        level = std::make_shared<Vorrendal::Level>(std::max(rows, 1), kColumns);
        grid = world.CreateObject("BubbleGrid");
        // The launcher only holds the shot: it gets neither the factory nor the screen, so it
        // neither refills nor plays the end of a cleared level.
        Vorrendal::WireLevel({.logic = logic, .queue = launcher});
        Vorrendal::WireLevel({.logic = logic, .screen = gameScreen, .scroll = scroll, .hudGoals = goals, .grid = grid});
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
                engine::GameObject* object = Make(shape(r, c));
                if (!object) continue;
                object->SetParent(grid, false);
                object->SetLocalPosition(engine::Vec3(row.back()));
                auto* bubble = object->GetComponent<Vorrendal::Bubble>();
                bubble->Row = r;
                bubble->Column = c;
                level->Tiles[static_cast<size_t>(r)][static_cast<size_t>(c)] = bubble;
                if (bubble->isFlyingBubble) {
                    factory->AddFlyingWings(bubble);
                    level->containsFlyingBubbles = true;
                }
            }
        }
        float lift = 0;
        if (scrolled) {
            const float rowStep = Vorrendal::LevelUtils::getHeightOffset(tile, tile * 0.5f);
            lift = rowStep * static_cast<float>(std::max(rows, 1) - 1) + layout.TileHeight * 0.5f + kLowestRowY;
            grid->SetPosition({0, lift, 0});
            engine::GameObject* cameraObject = world.CreateObject("Main Camera");
            cameraObject->SetTag(engine::Camera::kMainCameraTag);
            cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(kViewHalfHeight);
        }
        Vorrendal::GameScreen::baseOrthographicSize = scrolled ? kViewHalfHeight : 0;
        MakeFallAnchors(lift - layout.TotalHeight - layout.TileHeight);
        auto info = std::make_shared<Vorrendal::LevelInfo>();
        info->Rows = std::max(rows, 1);
        info->Columns = kColumns;
        // Chameleons change among every colour.
        info->AvailableColors = {ColorBubbleType::Red, ColorBubbleType::Green, ColorBubbleType::Blue,
                                 ColorBubbleType::Yellow, ColorBubbleType::Purple};
        info->Goals = {std::make_shared<Vorrendal::ClearBubblesGoal>()};
        logic->SetGameInfo(level, info, layout.TileWidth, layout.TileHeight, layout.TotalWidth, layout.TotalHeight,
                           std::move(positions), topLine);
        logic->GameStarted = true;
    }

    // The bubble of a cell through the factory, as the level screen makes it; null for nothing.
    engine::GameObject* Make(const Cell& cell) {
        if (cell.special >= 0) {
            Vorrendal::BoosterTileInfo tile;
            tile.BubbleType = static_cast<Vorrendal::SpecialBubbleType>(cell.special);
            return factory->CreateBubble(&tile);
        }
        if (cell.colour < 0) return nullptr;
        Vorrendal::BubbleTileInfo tile;
        tile.Type = static_cast<ColorBubbleType>(cell.colour);
        tile.hasChameleon = cell.chameleon;
        tile.isFlyingBubble = cell.wings;
        return factory->CreateBubble(&tile);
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

// One turn's timings, from the landing to its completion and to quiet.
struct TurnTimes {
    double complete = 0;  // CPU seconds
    double quiet = 0;
    double worstFrame = 0;  // the game thread's CPU seconds
    int frames = 0;
    int worstAt = 0;
    int overBudget = 0;  // frames above 2 ms
};

// Lands `shot` beside `hit` as the flight's end would, then runs frames until the board is quiet.
TurnTimes RunTurn(TurnBoard& board, Vorrendal::Bubble* shot, Vorrendal::Bubble* hit) {
    TurnTimes times;
    const double start = CpuSeconds();
    double completed = -1;
    // The landing happens in the first frame's work.
    const double landing = ThreadSeconds();
    board.logic->HandleMatches(shot, hit);
    const double landingFrame = ThreadSeconds() - landing;
    int n = 0;
    for (; n < kFrameCap && !board.Quiet(); ++n) {
        const double t0 = ThreadSeconds();
        board.world.Frame(kFrame);
        double spent = ThreadSeconds() - t0;
        if (n == 0) spent += landingFrame;
        if (spent > times.worstFrame) times.worstAt = n;
        times.worstFrame = std::max(times.worstFrame, spent);
        if (spent > 0.002) ++times.overBudget;
        if (completed < 0 && !board.logic->currentTurnActive) completed = CpuSeconds() - start;
    }
    if (n == 0) times.worstFrame = std::max(times.worstFrame, landingFrame);
    times.quiet = CpuSeconds() - start;
    times.complete = completed < 0 ? times.quiet : completed;
    times.frames = n;
    return times;
}

// A shot of `colour` at the centre of (row, column), ready to land; the board's components have
// started, as after many frames of play.
Vorrendal::Bubble* ReadyShot(TurnBoard& board, ColorBubbleType colour, int row, int column) {
    engine::GameObject* shotObject = board.factory->CreateBubbleWithColor(colour);
    auto* shot = shotObject->GetComponent<Vorrendal::Bubble>();
    shotObject->SetPosition(Vorrendal::LevelUtils::getGamePositionFromGridPosition(row, column, board.layout,
                                                                                  board.topLine));
    board.logic->currentTurnActive = true;
    board.logic->scoreManager->startnewTurn();
    board.launcher->LastShotBubble = shot;
    board.world.Frame(kFrame);
    return shot;
}

// Sums of a run's turns, reported with the same counters by every whole-turn benchmark.
struct TurnTotals {
    double complete = 0;
    double quiet = 0;
    double reference = 0;
    TurnTimes last;
    double worstFrame = 0;
    int worstAt = 0;
    int overBudget = 0;

    void Add(const TurnTimes& t) {
        complete += t.complete;
        quiet += t.quiet;
        if (t.worstFrame > worstFrame) worstAt = t.worstAt;
        worstFrame = std::max(worstFrame, t.worstFrame);
        overBudget += t.overBudget;
        last = t;
    }
    // `ratio` is the turns' time over the reference's, to completion or to quiet.
    void Report(benchmark::State& state, bool ratioToQuiet) const {
        const double turns = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        state.counters["complete_ms"] = complete / turns * 1e3;
        state.counters["quiet_ms"] = quiet / turns * 1e3;
        state.counters["worst_frame_ms"] = worstFrame * 1e3;
        state.counters["frames"] = last.frames;
        state.counters["worst_frame_at"] = worstAt;
        state.counters["frames_over_2ms"] = overBudget / turns;
        state.counters["ratio"] = reference > 0 ? (ratioToQuiet ? quiet : complete) / reference : 0;
    }
};

void WholeTurn(benchmark::State& state, Layout shape) {
    TurnTotals totals;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<TurnBoard>(kRows, shape);
        const bench_support::FlatBoard flat = bench_support::FlatBoard::Of(*board->level);
        Vorrendal::Bubble* shot = ReadyShot(*board, ColorBubbleType::Red, 0, kShotColumn);
        Vorrendal::Bubble* hit = board->level->GetTile(0, kShotColumn - 1);
        state.ResumeTiming();

        totals.Add(RunTurn(*board, shot, hit));

        const double refStart = CpuSeconds();
        bench_support::FlatBoard after = flat;
        after.cells[static_cast<size_t>(after.Index(0, kShotColumn))] = static_cast<int8_t>(ColorBubbleType::Red);
        const bench_support::CellSet cluster = bench_support::ReferenceCluster(after, 0, kShotColumn);
        for (int cell : cluster) after.cells[static_cast<size_t>(cell)] = bench_support::kEmpty;
        const auto islands = bench_support::ReferenceIslands(after);
        benchmark::DoNotOptimize(islands.data());
        totals.reference += CpuSeconds() - refStart;

        state.PauseTiming();
        if (cluster.size() < 200) state.SkipWithError("the cluster is under 200 bubbles");
        size_t hanging = 0;
        for (const auto& island : islands) hanging += island.size();
        if (hanging < 800) state.SkipWithError("the island is under 800 bubbles");
        board.reset();
        state.ResumeTiming();
    }
    totals.Report(state, false);
}

void BM_WholeTurn(benchmark::State& state) { WholeTurn(state, Layout::Floor); }
void BM_WholeTurnEverythingFalls(benchmark::State& state) { WholeTurn(state, Layout::Whole); }

BENCHMARK(BM_WholeTurn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholeTurnEverythingFalls)->Unit(benchmark::kMillisecond)->Iterations(3);

// The lowest row of the board, where a shot from below lands, and the cell the shot takes.
constexpr int kBottomRow = kRows - 1;  // odd
constexpr int kBottomShotColumn = 4;

int CountBubbles(const Vorrendal::Level& level) {
    int n = 0;
    for (const auto& row : level.Tiles)
        for (const auto& cell : row) n += cell ? 1 : 0;
    return n;
}

// The chain: a shot from below touches a bomb in the lowest row, whose neighbour is a horizontal
// bomb; that row holds a colour bomb, fire crackers, a tint bomb and a line blast, each going off
// in turn across the whole board.
Cell ChainCell(int r, int c) {
    Cell cell = Cell::Colour(CellColour(Layout::Whole, r, c) == static_cast<int>(ColorBubbleType::Red)
                                 ? static_cast<int>(ColorBubbleType::Green)
                                 : CellColour(Layout::Whole, r, c));
    if (r != kBottomRow) return cell;
    const auto special = [](Vorrendal::SpecialBubbleType t) {
        Cell s;
        s.special = static_cast<int>(t);
        return s;
    };
    switch (c) {
    case 0: return special(Vorrendal::SpecialBubbleType::ColorBomb);
    case 2: return special(Vorrendal::SpecialBubbleType::FireCrackers);
    case kBottomShotColumn: return special(Vorrendal::SpecialBubbleType::Bomb);
    case kBottomShotColumn + 1: return special(Vorrendal::SpecialBubbleType::HorizontalBomb);
    case 7: return special(Vorrendal::SpecialBubbleType::TintBomb);
    case 9: return special(Vorrendal::SpecialBubbleType::DirectionalLineBlast);
    default: return cell;
    }
}

// The plain turn of the same board: the lowest `count` cells (from the bottom row up, right to
// left) are one red cluster that the same shot pops.
Shape BottomCluster(int count) {
    return [count](int r, int c) {
        const int rowsUp = kBottomRow - r;
        // Cells below this one's, counting from the bottom row's last cell.
        int before = 0;
        for (int k = 0; k < rowsUp; ++k) before += kColumns - ((kBottomRow - k) & 1);
        before += (kColumns - (r & 1)) - 1 - c;
        if (before < count) return Cell::Colour(static_cast<int>(ColorBubbleType::Red));
        const int colour = CellColour(Layout::Whole, r, c);
        return Cell::Colour(colour == static_cast<int>(ColorBubbleType::Red) ? static_cast<int>(ColorBubbleType::Green)
                                                                             : colour);
    };
}

void BM_SpecialChainTurn(benchmark::State& state) {
    TurnTotals totals;
    double taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Random::Seed(7);
        auto board = std::make_unique<TurnBoard>(kRows, Shape(ChainCell), true);
        const int before = CountBubbles(*board->level);
        Vorrendal::Bubble* shot = ReadyShot(*board, ColorBubbleType::Yellow, kRows, kBottomShotColumn);
        Vorrendal::Bubble* hit = board->level->GetTile(kBottomRow, kBottomShotColumn);
        state.ResumeTiming();

        totals.Add(RunTurn(*board, shot, hit));

        state.PauseTiming();
        const int gone = before - CountBubbles(*board->level);
        taken += gone;
        if (gone < 40) {
            state.SkipWithError("the chain took under 40 bubbles");
            break;
        }
        board.reset();
        engine::Random::Seed(7);
        auto plain = std::make_unique<TurnBoard>(kRows, BottomCluster(gone), true);
        Vorrendal::Bubble* plainShot = ReadyShot(*plain, ColorBubbleType::Red, kRows, kBottomShotColumn);
        Vorrendal::Bubble* plainHit = plain->level->GetTile(kBottomRow, kBottomShotColumn);
        state.ResumeTiming();

        const TurnTimes reference = RunTurn(*plain, plainShot, plainHit);
        totals.reference += reference.quiet;

        state.PauseTiming();
        plain.reset();
        state.ResumeTiming();
    }
    totals.Report(state, true);
    state.counters["bubbles_taken"] = taken / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

BENCHMARK(BM_SpecialChainTurn)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kWinged = 50;
constexpr int kChameleons = 200;

// The floor board with its island swapped for 50 winged bubbles under the red cluster, and 200
// chameleons among the rows that hang from the pillar; `plain` makes them all colour bubbles.
Shape WingsBoard(bool plain) {
    auto cells = std::make_shared<std::vector<Cell>>();
    int winged = 0;
    int chameleons = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns - (r & 1); ++c) {
            Cell cell = Cell::Colour(CellColour(Layout::Floor, r, c));
            const bool island = r >= 24 && r < 119 && c >= 2;
            if (island) {
                cell = Cell::Colour(winged < kWinged ? CellColour(Layout::Floor, r, c) : -1);
                cell.wings = !plain && winged < kWinged;
                ++winged;
            } else if (r > kBottomRow - 9 && (r + c) % 2 == 0) {
                // Holes among the lowest rows, where the wings find their cells.
                cell = Cell{};
            } else if (r >= 120 && (r + c) % 4 == 0 && chameleons < kChameleons) {
                cell.chameleon = !plain;
                ++chameleons;
            }
            cells->push_back(cell);
        }
    return [cells](int r, int c) {
        size_t at = 0;
        for (int k = 0; k < r; ++k) at += static_cast<size_t>(kColumns - (k & 1));
        return (*cells)[at + static_cast<size_t>(c)];
    };
}

void BM_WingsAndChameleonsTurn(benchmark::State& state) {
    TurnTotals totals;
    for (auto _ : state) {
        for (const bool plain : {false, true}) {
            state.PauseTiming();
            engine::Random::Seed(7);
            auto board = std::make_unique<TurnBoard>(kRows, WingsBoard(plain));
            Vorrendal::Bubble* shot = ReadyShot(*board, ColorBubbleType::Red, 0, kShotColumn);
            Vorrendal::Bubble* hit = board->level->GetTile(0, kShotColumn - 1);
            state.ResumeTiming();

            const TurnTimes times = RunTurn(*board, shot, hit);

            state.PauseTiming();
            if (plain) {
                totals.reference += times.quiet;
            } else {
                totals.Add(times);
                if (board->logic->currentTurnActive) {
                    state.SkipWithError("the turn did not complete");
                    return;
                }
            }
            board.reset();
            state.ResumeTiming();
        }
    }
    totals.Report(state, true);
}

BENCHMARK(BM_WingsAndChameleonsTurn)->Unit(benchmark::kMillisecond)->Iterations(3);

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
