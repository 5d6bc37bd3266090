// The desktop game.
//   app [--headless] [--frames N]

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/LoadHooks.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopWindow.h"
#include "game/frame/HomeScene.h"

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

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;

    engine::World world;
    engine::LoadHooks::RunOnce();

    engine::DesktopWindow window;
    if (!options.headless && !window.Open("Marrowick")) return 1;

    world.LoadScene(Vorrendal::kHomeSceneName);

    engine::MainLoopOptions loop;
    loop.maxFrames = options.frames;
    engine::RunMainLoop(world, options.headless ? nullptr : &window, loop);
    window.Close();
    engine::Log::Info("Marrowick closed");
    return 0;
}
