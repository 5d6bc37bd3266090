// A busy frame of the level scene, headless: on a 20-row level the aim walk runs every frame
// along a path with two wall bounces while a turn pops 30 bubbles and drops 60. One iteration is
// one whole turn, from the release to its completion, frame by frame at 1/60 s; the scene is built and
// started outside the timing. Counters: `mean_ms` and `worst_ms` per frame, each as a share of the
// 16.7 ms frame budget (`mean_budget`, `worst_budget`) and as a ratio to an idle frame of the same
// scene measured in the same run (`mean_to_idle`, `worst_to_idle`), and `frames` per turn.
//
// The aim frames: the finger held and moved every frame across the board, with a plain bubble,
// the beam or the hook loaded. Counters: each one's mean and worst frame in ms, and the beam's and
// the hook's as ratios to the plain aim frame measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefsStore.h"
#include "game/art/GameArt.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleFactory.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/ListShuffle.h"
#include "game/data/PPLevelData.h"
#include "game/frame/EventManager.h"
#include "game/board/EventRecords.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/play/GameScreen.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/Shooter.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/PictureChapter.h"
#include "tests/support/TestRig.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 20;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kIdleFrames = 300;
constexpr int kPopped = 30;
constexpr int kDropped = 60;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "busy frame benchmark: %s\n", what.c_str());
    std::abort();
}

// Two halves with an empty column between them. The left half, rows 0 to 8, hangs from the top
// and stays. The right half hangs from one red cell of row 0: a red stem down to row 19 (29
// bubbles; the red shot makes 30) with 60 green and blue bubbles held only by it.
std::string Board() {
    std::string picture = "\n";
    int red = 0, held = 0;
    for (int r = 0; r < kRows; ++r) {
        const bool odd = r % 2 == 1;
        const int width = odd ? 10 : 11;
        std::string line = odd ? " " : "";
        for (int c = 0; c < width; ++c) {
            char cell = '.';
            const bool left = odd ? c <= 3 : c <= 4;
            const bool right = odd ? c >= 5 : c >= 6;
            const bool stem = odd ? c == 7 : (c == 8 || (r > 0 && c == 9));
            if (left && r <= 8) cell = "BGY"[(r + c) % 3];
            if (right && stem) cell = 'R';
            // Leaves: none in row 0 (they would hang from the top), none low down where the shot comes in.
            const bool leaf = right && !stem && r > 0 && r < 18;
            if (leaf) cell = (r + c) % 2 ? 'G' : 'B';
            red += cell == 'R';
            held += leaf;
            line += cell;
            if (c + 1 < width) line += ' ';
        }
        picture += line + "\n";
    }
    if (red != kPopped - 1 || held != kDropped) Fail("the board holds " + std::to_string(red) + " red and " +
                                                   std::to_string(held) + " held bubbles");
    return picture;
}

struct BusyLevel {
    testing_support::TestRig rig;
    testing_support::ContentFolder content;
    Vorrendal::GameScreen* screen = nullptr;

    BusyLevel() {
        Vorrendal::RegisterGameArt();
        engine::PrefsStore::Install(nullptr);
        Vorrendal::ChapterAssetsManager::UnloadAll();
        Vorrendal::ListShuffle::Rng.Seed(5);
        testing_support::PictureLevel level = testing_support::PictureLevel::Of(Board(), 30);
        level.startingPair = std::pair{Vorrendal::ColorBubbleType::Red, Vorrendal::ColorBubbleType::Red};
        content.WriteChapter(1, testing_support::PictureChapterJson({level}));
        Vorrendal::PPLevelData::setLastPlayedLevel(1);
        if (auto record = Vorrendal::ChapterAssetsManager::Instance()->getLevelInfo(1))
            Vorrendal::BubbleFactory::StoreShuffledColors(*record);
        rig.World().LoadScene(Vorrendal::GameScreen::kSceneName);
        rig.Step();
        screen = rig.World().FindObjectOfType<Vorrendal::GameScreen>();
        if (!screen || !screen->Shooter || !screen->PlayerBubbles || !screen->GameLogic) Fail("no level scene");
        if (!rig.StepUntil([&] { return Playable(); }, 60 * 30)) Fail("the level never became playable");
    }
    ~BusyLevel() { Vorrendal::ChapterAssetsManager::UnloadAll(); }

    bool Playable() const {
        const Vorrendal::PlayerBubbles& queue = *screen->PlayerBubbles;
        return screen->CanPlayerShoot() && screen->Shooter->isInputEnabled && queue.currentBubble &&
               !queue.swappingBubbles && !queue.spawningNextBubbles;
    }
    engine::Vec2 Aim(float degrees) const {
        const engine::Vec3 from = screen->Shooter->LauncherPoint();
        const float r = degrees * 3.14159265f / 180;
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(
            {from.x + std::cos(r) * 3, from.y + std::sin(r) * 3, 0});
        return {s.x, s.y};
    }
    // The first direction of the fan whose path has `walls` wall points and ends as `accept` says.
    template <typename Accept>
    std::optional<engine::Vec2> Find(size_t walls, Accept accept) const {
        for (float d = 30.5f; d < 150; d += 0.25f) {
            const engine::Vec2 p = Aim(d);
            const auto prediction = screen->Shooter->PredictAim(p);
            if (prediction && prediction->path.size() == walls + 2 && accept(*prediction)) return p;
        }
        return std::nullopt;
    }
    int Count() const {
        int n = 0;
        const Vorrendal::Level& level = *screen->level;
        for (int r = 0; r < level.Rows + 4; ++r)
            for (int c = 0; c < 11; ++c) n += level.GetTile(r, c) != nullptr;
        return n;
    }
};

void BM_BusyFrame(benchmark::State& state) {
    double sumMs = 0, worstMs = 0, idleMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        BusyLevel busy;
        Vorrendal::Shooter& shooter = *busy.screen->Shooter;
        const auto red = [](const Vorrendal::Shooter::AimPrediction& p) {
            const auto* bubble = dynamic_cast<const Vorrendal::ColorBubble*>(p.touched.Get());
            return bubble && bubble->Type == Vorrendal::ColorBubbleType::Red;
        };
        const std::optional<engine::Vec2> shot = busy.Find(0, red);
        // Ending on the left half, which the turn leaves in place.
        const std::optional<engine::Vec2> walk = busy.Find(2, [](const Vorrendal::Shooter::AimPrediction& p) {
            return p.cell && p.touched && p.touched->GetGameObject()->Position().x < -0.3f;
        });
        if (!shot) Fail("no straight aim reaches the red stem");
        if (!walk) Fail("no aim bounces twice");

        // The idle frame: the same scene, nothing moving and no aim.
        auto start = Clock::now();
        busy.rig.Step(kIdleFrames);
        idleMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kIdleFrames;

        const int before = busy.Count();
        engine::World& world = busy.rig.World();
        const uint64_t f = busy.rig.NextFrame();
        busy.rig.Script().Press(f, *shot).Move(f + 1, *shot).Release(f + 2, *shot);
        busy.rig.Step(3);
        Vorrendal::GameLogic& logic = *busy.screen->GameLogic;
        if (!logic.currentTurnActive) Fail("the shot was not fired");
        double turnMs = 0;
        int turnFrames = 0, twoBounces = 0;
        while (turnFrames < 60 * 20) {
            const auto t0 = Clock::now();
            const auto path = shooter.PredictAim(*walk);
            busy.rig.Step();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            twoBounces += path && path->path.size() == 4;
            turnMs += ms;
            worstMs = std::max(worstMs, ms);
            ++turnFrames;
            // Up to the turn's completion; the scroll that follows moves the board under the walk.
            if (!logic.HasPendingWork() && !logic.currentTurnActive) break;
        }
        (void)world;
        if (twoBounces != turnFrames) Fail("the aim walk bounced twice on " + std::to_string(twoBounces) + " of " + std::to_string(turnFrames) + " frames");
        const int gone = before - busy.Count();
        // The shot joined the board and went with its group.
        if (gone != kPopped - 1 + kDropped)
            Fail("the turn cleared " + std::to_string(gone) + " bubbles, not " +
                 std::to_string(kPopped - 1 + kDropped));
        state.SetIterationTime(turnMs / 1000.0);
        sumMs += turnMs;
        frames += turnFrames;
    }
    const double iterations = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    const double meanMs = sumMs / static_cast<double>(std::max<int64_t>(frames, 1));
    const double idle = idleMs / iterations;
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["mean_budget"] = meanMs / kBudgetMs;
    state.counters["worst_budget"] = worstMs / kBudgetMs;
    state.counters["idle_ms"] = idle;
    state.counters["mean_to_idle"] = idle > 0 ? meanMs / idle : 0;
    state.counters["worst_to_idle"] = idle > 0 ? worstMs / idle : 0;
    state.counters["frames"] = static_cast<double>(frames) / iterations;
}

BENCHMARK(BM_BusyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kAimFrames = 240;
// Each aim frame must stay under 2 % of the frame budget.
constexpr double kAimFrameCapMs = 0.33;

struct AimTiming {
    double meanMs = 0, worstMs = 0;
};

// Frames with the finger moving between two directions of the fan, so each one casts again.
AimTiming AimFrames(BusyLevel& busy, std::optional<Vorrendal::IGBBubbleType> booster) {
    Vorrendal::Shooter& shooter = *busy.screen->Shooter;
    if (booster) {
        Vorrendal::EventManager::RaiseEvent(
            Vorrendal::EIGBStatusEvent(Vorrendal::EnumIGBEventType::activated, *booster));
        busy.screen->ApplyBooster(*booster);
        busy.rig.Step();
    }
    const engine::Vec2 a = busy.Aim(78), b = busy.Aim(102);
    const uint64_t f = busy.rig.NextFrame();
    busy.rig.Script().Press(f, a).Move(f + 1, a);
    busy.rig.Step(2);
    if (shooter.lineHidden) Fail("the aim did not start");
    AimTiming t;
    for (int i = 0; i < kAimFrames; ++i) {
        busy.rig.Script().Move(busy.rig.NextFrame(), i % 2 ? a : b);
        const auto t0 = Clock::now();
        busy.rig.Step();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        t.meanMs += ms;
        t.worstMs = std::max(t.worstMs, ms);
    }
    t.meanMs /= kAimFrames;
    if (booster == Vorrendal::IGBBubbleType::Beam && shooter.collidedBubbles.empty()) Fail("the beam took nothing");
    if (booster == Vorrendal::IGBBubbleType::Hook && !shooter.predictedHookBubble) Fail("the hook found nothing");
    // Let go without a shot.
    shooter.Interupt();
    busy.rig.Script().Release(busy.rig.NextFrame(), a);
    busy.rig.Step();
    if (busy.screen->GameLogic->currentTurnActive) Fail("letting go shot");
    if (booster)
        Vorrendal::EventManager::RaiseEvent(
            Vorrendal::EIGBStatusEvent(Vorrendal::EnumIGBEventType::cancelled, *booster));
    busy.rig.Step();
    return t;
}

void BM_AimFrames(benchmark::State& state) {
    AimTiming plain, beam, hook;
    double measured = 0;
    for (auto _ : state) {
        BusyLevel busy;
        const AimTiming p = AimFrames(busy, std::nullopt);
        const AimTiming b = AimFrames(busy, Vorrendal::IGBBubbleType::Beam);
        const AimTiming h = AimFrames(busy, Vorrendal::IGBBubbleType::Hook);
        for (auto [sum, one] : {std::pair{&plain, p}, std::pair{&beam, b}, std::pair{&hook, h}}) {
            sum->meanMs += one.meanMs;
            sum->worstMs = std::max(sum->worstMs, one.worstMs);
        }
        const double ms = (p.meanMs + b.meanMs + h.meanMs) * kAimFrames;
        state.SetIterationTime(ms / 1000.0);
        measured += 1;
    }
    const double n = std::max(measured, 1.0);
    const double plainMs = plain.meanMs / n, beamMs = beam.meanMs / n, hookMs = hook.meanMs / n;
    state.counters["plain_ms"] = plainMs;
    state.counters["beam_ms"] = beamMs;
    state.counters["hook_ms"] = hookMs;
    state.counters["plain_worst_ms"] = plain.worstMs;
    state.counters["beam_worst_ms"] = beam.worstMs;
    state.counters["hook_worst_ms"] = hook.worstMs;
    state.counters["beam_to_plain"] = plainMs > 0 ? beamMs / plainMs : 0;
    state.counters["hook_to_plain"] = plainMs > 0 ? hookMs / plainMs : 0;
    state.counters["cap_ms"] = kAimFrameCapMs;
}

BENCHMARK(BM_AimFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
