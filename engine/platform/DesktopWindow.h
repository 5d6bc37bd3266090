#pragma once
// The desktop side of the platform: one SDL2 window, its event pump, and the paced frame loop.

#include <cstdint>

struct SDL_Window;

namespace engine {

class World;

class DesktopWindow {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool Open(const char* title, int width = kDefaultWidth, int height = kDefaultHeight);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    SDL_Window* Native() const { return window_; }

    // Close asks the world to quit; minimising pauses it and restoring resumes it. Focus changes
    // alone do nothing (the game logs in again and schedules reminders on every pause).
    void PumpEvents(World& world);
    // Shows the frame (an empty background until a renderer draws into the window).
    void Present();

private:
    SDL_Window* window_ = nullptr;
    bool minimized_ = false;
    bool videoStarted_ = false;
};

struct MainLoopOptions {
    int64_t maxFrames = -1;      // quit after this many frames; -1 runs until quit
    float maxFrameTime = 0.1f;   // a stall never moves the game forward by more than this
    double targetHz = 60.0;
};

// Runs frames until the world has quit. With a window: real frame times, paced to the target
// rate. Without one: fixed steps of 1/targetHz as fast as possible.
void RunMainLoop(World& world, DesktopWindow* window, const MainLoopOptions& options);

}  // namespace engine
