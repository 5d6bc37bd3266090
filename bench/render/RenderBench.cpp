// 10,000 sprites (mixed names, some rotated and tinted) drawn headless and with the SDL2 back end
// in one run, with a few texts on an overlay canvas: time per frame, the ratio between them, the
// SDL driver's name, and counters showing that nothing is painted, rasterised or uploaded per
// frame once warmed up. Without a display the SDL2 half is skipped with a notice (the test command
// runs this under xvfb-run).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/art/GameArt.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kTexts = 8;
constexpr float kDt = 1.0f / 60;

const char* const kNames[] = {"bubble/Red", "bubble/Green", "bubble/Blue", "bubble/Purple", "bubble/Yellow",
                              "special/Bomb", "blocker/IronBubble", "cover/Ice", "icon/coin", "icon/star_full",
                              "ui/panel", "circle"};

std::unique_ptr<engine::World> gScene;

engine::World& Scene() {
    if (gScene) return *gScene;
    gScene = [] {
        auto w = std::make_unique<engine::World>();
        engine::GameObject* eye = w->CreateObject("camera");
        eye->SetPosition({0, 0, -10});
        eye->AddComponent<engine::Camera>()->SetOrthographicSize(9.6f);
        // A fixed pseudo-random layout, mostly on screen, a few outside to be culled.
        uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < kSprites; ++i) {
            engine::GameObject* o = w->CreateObject("sprite");
            o->SetPosition({next() * 12 - 6, next() * 20 - 10, 0});
            auto* r = o->AddComponent<engine::SpriteRenderer>();
            r->SetSprite(kNames[static_cast<size_t>(i) % std::size(kNames)]);
            r->SetSortingOrder(i % 7);
            if (i % 3 == 0) o->SetLocalRotationZ(next() * 360);
            if (i % 4 == 0) r->SetColor({1, next(), next(), 0.5f + next() / 2});
        }
        // A HUD's worth of texts, some with bold runs and several lines.
        engine::GameObject* canvas = w->CreateObject("canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        canvas->AddComponent<engine::ui::RectTransform>();
        for (int i = 0; i < kTexts; ++i) {
            engine::GameObject* o = w->CreateObject("text", canvas);
            auto* rect = o->AddComponent<engine::ui::RectTransform>();
            rect->SetAnchoredPosition({0, 800.0f - 200.0f * static_cast<float>(i)});
            rect->SetSizeDelta({900, 160});
            auto* text = o->AddComponent<engine::ui::Text>();
            std::string line = "Score ";
            line += std::to_string(1000 * (i + 1));
            if (i % 2 == 0) line += "\n<b>Level</b> complete";
            text->SetText(line);
            text->SetFontSize(40 + 4 * i);
            text->SetColor({1, 1, static_cast<float>(i) / kTexts, 1});
        }
        engine::ui::UiSystem::Attach(*w);
        return w;
    }();
    return *gScene;
}

double gHeadlessSecondsPerFrame = 0;

void Measure(benchmark::State& state, engine::DesktopWindow* window) {
    engine::World& world = Scene();
    // Warm-up: every sprite painted (and uploaded) here, never again.
    for (int i = 0; i < 3; ++i) {
        world.Frame(kDt);
        if (window) window->Present();
    }
    const engine::RenderBackend& backend = *engine::RenderSystem::Backend();
    const uint64_t paints = engine::Sprites::PaintCount(), uploads = backend.Stats().uploads;
    const int64_t rasters = engine::ui::TextRaster::TotalRasterCount();
    int64_t frames = 0;
    for (auto _ : state) {
        world.Frame(kDt);
        if (window) window->Present();
        ++frames;
    }
    state.counters["quads"] = static_cast<double>(backend.Stats().quads);
    state.counters["draw_calls"] = static_cast<double>(backend.Stats().drawCalls);
    state.counters["paints_per_frame"] = static_cast<double>(engine::Sprites::PaintCount() - paints) / frames;
    state.counters["uploads_per_frame"] = static_cast<double>(backend.Stats().uploads - uploads) / frames;
    state.counters["text_rasters_per_frame"] =
        static_cast<double>(engine::ui::TextRaster::TotalRasterCount() - rasters) / frames;
    if (engine::Sprites::PaintCount() != paints || backend.Stats().uploads != uploads ||
        engine::ui::TextRaster::TotalRasterCount() != rasters)
        std::fprintf(stderr, "warning: sprites painted, texts rasterised or textures uploaded after warm-up\n");
    state.SetLabel("driver " + backend.Name());
}

void BM_FrameHeadless(benchmark::State& state) {
    engine::RenderSystem::Attach(Scene(), std::make_unique<engine::HeadlessBackend>());
    const auto start = std::chrono::steady_clock::now();
    Measure(state, nullptr);
    gHeadlessSecondsPerFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
    engine::RenderSystem::Detach();
}
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameSdl2(benchmark::State& state) {
    engine::DesktopWindow window;
    if (!window.Open("Render benchmark", 540, 960) || !window.Renderer()) {
        std::fprintf(stderr, "notice: no display could be opened; the SDL2 half is skipped (run under xvfb-run)\n");
        state.SkipWithError("skipped: no display");
        for (auto _ : state) {
        }
        return;
    }
    engine::RenderSystem::Attach(Scene(), std::make_unique<engine::SdlRenderBackend>(window));
    const auto start = std::chrono::steady_clock::now();
    Measure(state, &window);
    const double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
    if (gHeadlessSecondsPerFrame > 0) state.counters["ratio_to_headless"] = perFrame / gHeadlessSecondsPerFrame;
    engine::RenderSystem::Detach();  // textures go before the window's renderer
    window.Close();
}
BENCHMARK(BM_FrameSdl2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The scene draws the game's own sprites.
    Vorrendal::RegisterGameArt();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Before the process's statics go: texts hand their sprites back to the registry.
    engine::RenderSystem::SetOverlayPass(nullptr);
    gScene.reset();
    return 0;
}
