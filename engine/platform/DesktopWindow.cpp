#include "engine/platform/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

DesktopWindow::~DesktopWindow() { Close(); }

bool DesktopWindow::Open(const char* title, int width, int height) {
    if (window_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("Could not open the window: ") + SDL_GetError());
        Close();
        return false;
    }
    return true;
}

void DesktopWindow::Close() {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_Quit();
        videoStarted_ = false;
    }
}

void DesktopWindow::PumpEvents(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            world.Quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                world.Quit();
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                minimized_ = true;
                world.SetPaused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimized_) {
                minimized_ = false;
                world.SetPaused(false);
            }
            break;
        default:
            break;
        }
    }
}

void DesktopWindow::Present() {
    if (!window_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 24, 28, 48));
    SDL_UpdateWindowSurface(window_);
}

void RunMainLoop(World& world, DesktopWindow* window, const MainLoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration<double>(1.0 / options.targetHz);
    auto last = Clock::now();
    int64_t frames = 0;
    while (!world.HasQuit()) {
        const auto frameStart = Clock::now();
        float dt = static_cast<float>(step.count());
        if (window) {
            window->PumpEvents(world);
            dt = static_cast<float>(std::chrono::duration<double>(frameStart - last).count());
            dt = std::clamp(dt, 0.0f, options.maxFrameTime);
        }
        last = frameStart;
        if (options.maxFrames >= 0 && frames + 1 >= options.maxFrames) world.Quit();
        world.Frame(dt);
        ++frames;
        if (window && !world.HasQuit()) {
            window->Present();
            const auto spent = Clock::now() - frameStart;
            if (spent < step) std::this_thread::sleep_for(step - spent);
        }
    }
}

}  // namespace engine
