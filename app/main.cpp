// The desktop game.
//   app [--headless] [--frames N]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/Toasts.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/storage/MemoryPrefsStore.h"
#include "engine/storage/SqlitePrefsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/art/GameArt.h"
#include "game/frame/HomeScene.h"
#include "game/map/LevelScreen.h"

namespace {

struct Options {
    bool headless = false;
    int64_t frames = -1;
};

bool ParseOptions(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            const long long n = std::strtoll(argv[++i], &end, 10);
            if (!end || *end != '\0' || n < 0) {
                engine::Log::Error("--frames needs a whole number of frames");
                return false;
            }
            out.frames = n;
        } else {
            engine::Log::Error("Unknown option: " + arg + " (usage: app [--headless] [--frames N])");
            return false;
        }
    }
    return true;
}

std::unique_ptr<engine::PrefsStore> OpenPlayerStore() {
    if (const auto folder = engine::DataFolder::Ensure()) return engine::OpenPrefsStore(*folder / "prefs.sqlite3");
    engine::Log::Error("Prefs: no data folder; settings and progress are kept in memory for this run only");
    return std::make_unique<engine::MemoryPrefsStore>();
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    // Said plainly and before anything starts: a window on no display would run unseen.
    if (!options.headless && !engine::DesktopWindow::CanShowWindow()) {
        std::fputs("marrowick: no display to open a window on; use --headless to run without one\n", stderr);
        return 1;
    }

    engine::World world;
    // Open before the load-time hooks, which may read it; the first shut-down step added runs last,
    // so everything quitting can still write, and the file is closed with no lock left behind.
    engine::PrefsStore::Install(OpenPlayerStore());
    world.AddShutdownStep([] { engine::PrefsStore::Install(nullptr); });
    // Writes the store could not commit (a locked file, a full disk) are tried again between frames.
    world.AddPhaseHook(engine::FramePhase::EndOfFrame, [] { engine::PrefsStore::Current().Retry(); });
    engine::LoadHooks::RunOnce();
    // Before anything is drawn or heard: the game's painted sprites and synthesised sounds.
    Vorrendal::RegisterGameArt();

    engine::InputSystem::Attach(world);
    engine::Toasts::Attach(world);
    engine::DesktopWindow window;
    if (!options.headless && !window.Open("Marrowick")) return 1;
    // Before the home scene: its SoundSystem registers the clips this makes. After the window, so
    // SDL's video is up before the device opens on a worker thread; the clips are made on others.
    engine::AudioSystem::Start(world,
                               options.headless ? engine::AudioOutputKind::Silent : engine::AudioOutputKind::Mixer,
                               engine::AudioStart::InBackground);
    if (options.headless)
        engine::Application::Install(std::make_unique<engine::NullPlatform>());
    else
        engine::Application::Install(std::make_unique<engine::SdlPlatform>());
    // Drawn in the world's draw phase; the main loop presents the frame afterwards.
    if (options.headless)
        engine::RenderSystem::Attach(world, std::make_unique<engine::HeadlessBackend>());
    else
        engine::RenderSystem::Attach(world, std::make_unique<engine::SdlRenderBackend>(window));
    // Canvases draw over what the cameras drew and take the pointer first.
    engine::ui::UiSystem::Attach(world);

    world.LoadScene(Vorrendal::kHomeSceneName);
    // The temporary map once the services are up, until the home scene and the real map exist.
    Vorrendal::LevelScreen::OpenWhenReady();

    engine::MainLoopOptions loop;
    loop.maxFrames = options.frames;
    loop.firstFrameShown = [started] {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        char line[64];
        std::snprintf(line, sizeof line, "First frame shown %.1f ms after start", ms);
        engine::Log::Info(line);
    };
    const engine::MainLoopResult ran = engine::RunMainLoop(world, options.headless ? nullptr : &window, loop);
    engine::RenderSystem::Detach();  // its textures go before the window's renderer
    window.Close();
    engine::Log::Info("Marrowick closed (frames run: " + std::to_string(ran.frames) +
                      ", shown: " + std::to_string(ran.presented) +
                      ", unchanged: " + std::to_string(ran.unchanged) + ")");
    return 0;
}
