// The map and level 1 at rest in a real window (576 x 1024, the SDL2 back end), in one run: a
// frame left unchanged (the game steps, the draw list is built and its hash compared, nothing is
// drawn or presented) against the same frame made to draw and present. Per frame, in the
// process's CPU time (the software rasteriser's threads included): `skipped_ms` over the rest
// frames that were left out, `drawn_ms`, their ratio `skipped_to_drawn`, and `skipped_share`, the
// share of rest frames left out (below 1 where the screen animates something: the level's idle
// hint moves its hand). Then the program's own frame loop at 60 frames a second for 2 s
// (MARROWICK_REST_SECONDS sets another span): `cpu_of_a_core`, the process's CPU time over the
// wall time. Without a display the benchmarks are skipped with a notice (run under xvfb-run).

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/storage/PrefsStore.h"
#include "game/art/GameArt.h"
#include "game/frame/HomeScene.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/map/LevelScreen.h"
#include "game/play/GameScreen.h"
#include "tests/support/GreedyPlayer.h"
#include "tests/support/WindowRig.h"

namespace {

using testing_support::WindowRig;

constexpr int kWidth = 576, kHeight = 1024;
constexpr int kSettleFrames = 240;  // past every fade (and the level's start chain)
constexpr int kFramesPerSide = 120;

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double WallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int64_t RestSeconds() {
    const char* set = std::getenv("MARROWICK_REST_SECONDS");
    const long long seconds = set ? std::atoll(set) : 0;
    return seconds > 0 ? seconds : 2;
}

enum class Place { Map, Level };

// The screen as the program shows it, settled.
std::unique_ptr<WindowRig> Open(Place place) {
    engine::PrefsStore::Install(nullptr);
    auto rig = std::make_unique<WindowRig>(kWidth, kHeight);
    if (!rig->IsOpen()) return nullptr;
    Vorrendal::RegisterGameArt();
    if (place == Place::Map) {
        rig->World().LoadScene(Vorrendal::kHomeSceneName);
        Vorrendal::LevelScreen::OpenWhenReady();
    } else {
        Vorrendal::ChapterAssetsManager::UnloadAll();
        if (!testing_support::GreedyPlayer::LoadLevel(*rig, 1, 10)) return nullptr;
        Vorrendal::GameScreen* screen = testing_support::GreedyPlayer::Screen();
        if (!screen || !rig->StepUntil([&] { return screen->CanPlayerShoot(); }, 60 * 20)) return nullptr;
    }
    rig->Step(kSettleFrames);
    rig->Backend()->SetKeepAlive(0);
    rig->Step(2);
    return rig;
}

void BM_RestFrame(benchmark::State& state, Place place) {
    if (!WindowRig::HasDisplay()) {
        state.SkipWithError("no display to open a window on (run under xvfb-run)");
        return;
    }
    std::unique_ptr<WindowRig> rig = Open(place);
    if (!rig) {
        state.SkipWithError("the screen did not open");
        return;
    }
    engine::SdlRenderBackend& backend = *rig->Backend();
    double skippedMs = 0, drawnMs = 0;
    uint64_t skipped = 0, rest = 0;
    for (auto _ : state) {
        // Each rest frame timed alone: only those left out count as skipped.
        for (int i = 0; i < kFramesPerSide; ++i) {
            const uint64_t skippedBefore = backend.Stats().skipped;
            const double frameStart = ProcessCpuMs();
            rig->Step();
            if (backend.Stats().skipped != skippedBefore) {
                skippedMs += ProcessCpuMs() - frameStart;
                ++skipped;
            }
            ++rest;
        }
        const double start = ProcessCpuMs();
        for (int i = 0; i < kFramesPerSide; ++i) {
            backend.Invalidate();
            rig->Step();
        }
        drawnMs += ProcessCpuMs() - start;
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerSide;
    const double skippedEach = skipped ? skippedMs / static_cast<double>(skipped) : 0, drawnEach = drawnMs / frames;
    state.counters["skipped_ms"] = skippedEach;
    state.counters["drawn_ms"] = drawnEach;
    state.counters["skipped_to_drawn"] = drawnEach > 0 ? skippedEach / drawnEach : 0;
    state.counters["skipped_share"] = rest ? static_cast<double>(skipped) / static_cast<double>(rest) : 0;
    state.SetLabel(rig->DriverName());
}
BENCHMARK_CAPTURE(BM_RestFrame, map, Place::Map)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RestFrame, level, Place::Level)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program's loop, paced to 60 frames a second with the default keep-alive.
void BM_RestCpu(benchmark::State& state, Place place) {
    if (!WindowRig::HasDisplay()) {
        state.SkipWithError("no display to open a window on (run under xvfb-run)");
        return;
    }
    double cpuMs = 0, wallMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<WindowRig> rig = Open(place);
        if (!rig) {
            state.SkipWithError("the screen did not open");
            return;
        }
        rig->Backend()->SetKeepAlive(engine::SdlRenderBackend::kDefaultKeepAliveSeconds);
        state.ResumeTiming();
        engine::MainLoopOptions loop;
        loop.maxFrames = RestSeconds() * 60;
        const double cpu = ProcessCpuMs(), wall = WallMs();
        engine::RunMainLoop(rig->World(), &rig->Window(), loop);
        cpuMs += ProcessCpuMs() - cpu;
        wallMs += WallMs() - wall;
    }
    state.counters["cpu_of_a_core"] = wallMs > 0 ? cpuMs / wallMs : 0;
}
BENCHMARK_CAPTURE(BM_RestCpu, map, Place::Map)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_RestCpu, level, Place::Level)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
