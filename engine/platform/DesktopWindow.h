#pragma once
// The desktop side of the platform: one SDL2 window, its event pump, and the paced frame loop.

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/platform/ScreenFit.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class World;

struct WindowSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const WindowSize&) const = default;
};

class DesktopWindow {
public:
    static constexpr int kMaxWidth = 1080;
    static constexpr int kMaxHeight = 1920;

    // The largest exact 9:16 size inside a desktop area, at most 1080 x 1920.
    static WindowSize LargestPortraitSize(int desktopWidth, int desktopHeight);

    // A window opened now would show on a screen: a display is named (DISPLAY or WAYLAND_DISPLAY,
    // or a driver picked in SDL_VIDEODRIVER) and SDL's video starts on a driver that draws
    // somewhere. Without a display SDL falls back to its offscreen driver, where a window opens
    // and nobody sees it. When it can, SDL's video stays started for the next window opened.
    static bool CanShowWindow();

    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Resizable, at the largest portrait size that fits the desktop's usable area.
    bool Open(const char* title);
    bool Open(const char* title, int width, int height);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    SDL_Window* Native() const { return window_; }
    // Made with the window: SDL's accelerated renderer with vsync, else the software one; the
    // driver's name is logged. Null only when neither could be made.
    SDL_Renderer* Renderer() const { return renderer_; }
    // In window points, the units of mouse events.
    WindowSize Size() const;
    // The logical screen fitted into the window as it is now.
    ScreenFit Fit() const;

    // Close asks the world to quit; minimising (or the system sending the game to the background)
    // pauses it and restoring resumes it, once each. Focus changes alone never pause. Mouse, touch
    // and key events go to the input step in logical screen coordinates.
    void PumpEvents(World& world);
    // Waits up to `milliseconds` for an event, leaving it for the pump.
    void WaitForEvent(int milliseconds);
    bool IsMinimized() const;

    // A renderer that presents with vsync says so; the frame loop then leaves the pacing to it.
    void SetVsync(bool on) { vsync_ = on; }
    bool HasVsync() const { return vsync_; }
    // Shows the frame the renderer drew; nothing while minimised, or when the back end found the
    // frame the same as the one showing. Whether it showed one.
    bool Present();
    // Frames shown since the window opened.
    uint64_t PresentCount() const { return presents_; }
    // Presents left out since the window opened, the frame being the one already showing.
    uint64_t UnchangedCount() const { return unchangedSkips_; }
    // For the drawing back end, each frame: it drew nothing new, so the next present is skipped.
    void SetFrameUnchanged(bool unchanged) { unchanged_ = unchanged; }
    // For the drawing back end: whether the window's contents may have been lost or resized since
    // it last asked (exposed, resized, shown or restored, the renderer reset), so the next frame
    // must be drawn whatever it holds. True the first time.
    bool TakeRedraw() { return std::exchange(redraw_, false); }

private:
    void Handle(const SDL_Event& e, World& world);
    void CreateRenderer();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool vsync_ = false;
    uint64_t presents_ = 0;
    uint64_t unchangedSkips_ = 0;
    bool unchanged_ = false;
    bool redraw_ = true;
};

struct MainLoopOptions {
    int64_t maxFrames = -1;     // quit after this many frames (each shown unless unchanged); -1 runs until quit
    float maxFrameTime = 0.1f;  // a stall never moves the game forward by more than this
    // Called once, as soon as the first frame is shown (presented; without a window, run).
    std::function<void()> firstFrameShown;
};

struct MainLoopResult {
    int64_t frames = 0;     // run
    uint64_t presented = 0;  // shown in the window
    uint64_t unchanged = 0;  // not presented, being the picture already showing
};

// Runs frames until the world has quit, at the application's target frame rate. With a window:
// real frame times, slept to the target rate unless the renderer has vsync and the frame was
// presented (a skipped present waits for nothing); minimised, nothing is
// drawn and each frame waits up to 100 ms for an event. Without one: fixed steps of 1/rate as
// fast as possible. The frame the world quits in is shown too.
MainLoopResult RunMainLoop(World& world, DesktopWindow* window, const MainLoopOptions& options);

}  // namespace engine
