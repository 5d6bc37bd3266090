/*
 * Opens an SDL window, turns its events into engine input and runs the frame loop. In each turn
 * RunMainLoop has PumpEvents pass waiting events through Handle to the input queue or the world,
 * runs one world frame, then calls Present, which skips a frame marked unchanged. SDL counts the
 * starts of each subsystem, so Open, Close and CanShowWindow pair starts with stops, and one start
 * may be handed from CanShowWindow to the next Open. The loop also runs with no window, in fixed
 * time steps and without sleeping.
 */
#include "engine/platform/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

constexpr int kMinimisedWaitMs = 100;

// Each range is mapped by its distance from the first key, so SDLK_c, two past SDLK_a, gives
// Key::A + 2. This needs the Key letters, digits and function keys to stay in unbroken order.
Key KeyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    default: return Key::Unknown;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3; the game's are left 0, right 1, middle 2.
int ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Handle drops a negative button, so side buttons do nothing.
    default: return -1;
    }
}

// Before the video system starts. Mouse events SDL makes from real touches are dropped in the
// pump, and touch events made from the mouse stay off, so one press never counts twice. The
// phone's back key arrives as a key instead of closing the app.
void SetInputHints() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

// Started by CanShowWindow and left up for the next window to take over.
bool& VideoKeptForWindow() {
    // True means one start of the video system is still owed a stop, which the next Open makes.
    static bool kept = false;
    return kept;
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// SDL's drivers whose windows show nowhere ("evdev" is the dummy one that reads input devices).
bool DrawsNowhere(std::string_view driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

}  // namespace

bool DesktopWindow::CanShowWindow() {
    // With none of these variables set the answer is no, and SDL is not started to find out.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool shows = driver && !DrawsNowhere(driver);
    // A window is about to open: the video system stays up for it rather than start twice.
    if (shows && !std::exchange(VideoKeptForWindow(), true)) return true;
    // Reached for a driver that shows nowhere, or when an earlier call already left a start
    // behind. Giving this one back keeps at most one start held, however often the question is
    // asked.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shows;
}

WindowSize DesktopWindow::LargestPortraitSize(int desktopWidth, int desktopHeight) {
    // Whole steps of 9 x 16 keep the shape exact.
    const int steps = std::max(1, std::min({kMaxHeight / 16, desktopHeight / 16, desktopWidth / 9}));
    // A usable area of 1920 x 1040 allows min(1040 / 16, 1920 / 9) = min(65, 213) = 65 steps, so
    // 585 x 1040 unless kMaxHeight allows fewer. A size of zero still gives one step, 9 x 16.
    return {9 * steps, 16 * steps};
}

DesktopWindow::~DesktopWindow() { Close(); }

bool DesktopWindow::Open(const char* title) {
    if (window_) return true;
    SetInputHints();
    // The desktop can be measured only while the video system runs, so this start has to come
    // before the size is known.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
        return false;
    }
    SDL_Rect desktop{0, 0, 0, 0};
    // The usable bounds leave out task bars and docks. The full desktop size is the fallback, and
    // if that fails too the size stays 0 x 0 and the smallest window results.
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            desktop.w = mode.w;
            desktop.h = mode.h;
        }
    }
    const WindowSize size = LargestPortraitSize(desktop.w, desktop.h);
    const bool opened = Open(title, size.width, size.height);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);  // Open(title, w, h) holds its own start
    return opened;
}

bool DesktopWindow::Open(const char* title, int width, int height) {
    if (window_) return true;
    SetInputHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
        return false;
    }
    // Set before the window is made, so that Close gives the start back when making it fails.
    videoStarted_ = true;
    // The kept start is released only after the new one is taken. The other way round, the count
    // could reach zero and the video system would stop and start again.
    if (std::exchange(VideoKeptForWindow(), false)) SDL_QuitSubSystem(SDL_INIT_VIDEO);  // now held by this window
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("Could not open the window: ") + SDL_GetError());
        Close();
        return false;
    }
    CreateRenderer();
    return true;
}

void DesktopWindow::CreateRenderer() {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        // Xvfb on CI may have no GL at all.
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); using the software one");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Log::Error(std::string("Could not make a renderer: ") + SDL_GetError());
        // Open still reports success here; without a renderer Present returns false each time and
        // the main loop paces itself by sleeping.
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // Read back from the renderer because vsync is a request that may not be met, and the software
    // fallback does not ask for it. The main loop sleeps only where vsync does not pace it, so a
    // wrong answer would change the frame rate.
    SetVsync((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
    Log::Info(std::string("Renderer: ") + info.name + ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : ""));
}

void DesktopWindow::Close() {
    // The renderer draws into the window, so it goes first, then the window, then the video
    // system. A second call, such as the destructor's after an explicit Close, finds null pointers
    // and a cleared flag and leaves SDL alone.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    vsync_ = false;
    unchanged_ = false;
    redraw_ = true;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // This stops every SDL subsystem whatever its count, so other users of SDL must be done
        // before the window closes.
        SDL_Quit();
        videoStarted_ = false;
    }
}

WindowSize DesktopWindow::Size() const {
    WindowSize size;
    if (window_) SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

// Worked out afresh on each call, so a resize counts at once. It uses window units, as SDL's mouse
// positions do, and not the drawable's pixels, which can be more on a high-DPI display.
ScreenFit DesktopWindow::Fit() const {
    const WindowSize size = Size();
    return ScreenFit::Make(static_cast<float>(size.width), static_cast<float>(size.height),
                           static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

void DesktopWindow::PumpEvents(World& world) {
    // SDL composes text from the start; only a field being edited wants it (it also raises a
    // phone's keyboard).
    const bool textWanted = Input::IsTextInputActive();
    // SDL is told only when the wanted state differs from its own, not on each pump.
    if (textWanted != (SDL_IsTextInputActive() == SDL_TRUE)) textWanted ? SDL_StartTextInput() : SDL_StopTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, world);
}

void DesktopWindow::Handle(const SDL_Event& e, World& world) {
    const auto toScreen = [this](float x, float y) { return Fit().WindowToScreen({x, y}); };
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        world.Quit();
        break;
    // A phone may send both events for one switch to the background, so WindowHidden can be called
    // twice in a row.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        InputSystem::WindowHidden(world);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        InputSystem::WindowShown(world);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: world.Quit(); break;
        case SDL_WINDOWEVENT_MINIMIZED: InputSystem::WindowHidden(world); break;
        case SDL_WINDOWEVENT_RESTORED:
            InputSystem::WindowShown(world);
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: InputSystem::Queue(InputEvent::Focus()); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // One resize can raise several of these events; setting a flag makes the repeats cost
        // nothing.
        case SDL_WINDOWEVENT_MAXIMIZED: redraw_ = true; break;
        default: break;
        }
        break;
    // The contents of render targets are lost after a reset, so an unchanged picture has to be
    // drawn again as well.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        redraw_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = ButtonOf(e.button.button);
        if (e.button.which == SDL_TOUCH_MOUSEID || button < 0) break;
        const auto type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp;
        const Vec2 at = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        InputSystem::Queue(InputEvent::Mouse(type, button, at));
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        // The 0 only fills the button's place, since a move has no button.
        InputSystem::Queue(InputEvent::Mouse(InputEventType::MouseMove, 0,
                                             toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        const InputEventType type = e.type == SDL_FINGERDOWN   ? InputEventType::FingerDown
                                    : e.type == SDL_FINGERUP   ? InputEventType::FingerUp
                                                               : InputEventType::FingerMove;
        // Finger positions come as fractions of the window.
        const WindowSize size = Size();
        // A finger at 0.5 across a 540 wide window is at 270, which toScreen then maps just like a
        // mouse position.
        InputSystem::Queue(InputEvent::Finger(
            type, e.tfinger.fingerId,
            toScreen(e.tfinger.x * static_cast<float>(size.width), e.tfinger.y * static_cast<float>(size.height))));
        break;
    }
    case SDL_KEYDOWN:
        // SDL repeats the key-down event while a key is held; dropping the repeats makes a long
        // hold one press. Repeated letters still reach a text field through SDL_TEXTINPUT.
        if (e.key.repeat) break;
        InputSystem::Queue(InputEvent::KeyEvent(InputEventType::KeyDown, KeyOf(e.key.keysym.sym)));
        break;
    case SDL_KEYUP:
        InputSystem::Queue(InputEvent::KeyEvent(InputEventType::KeyUp, KeyOf(e.key.keysym.sym)));
        break;
    case SDL_TEXTINPUT:
        InputSystem::Queue(InputEvent::TextEvent(e.text.text));
        break;
    default:
        break;
    }
}

// With a null event SDL leaves what arrived in its queue, so the next PumpEvents still handles it.
void DesktopWindow::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

// Asks the input system, not SDL's window flags, so an app in the background counts as minimised
// too.
bool DesktopWindow::IsMinimized() const { return InputSystem::IsWindowHidden(); }

bool DesktopWindow::Present() {
    if (!renderer_ || IsMinimized()) return false;
    // The mark holds for one call: it is cleared as it is read, and the next frame is presented
    // unless it is marked again.
    if (std::exchange(unchanged_, false)) {
        ++unchangedSkips_;
        return false;
    }
    SDL_RenderPresent(renderer_);
    ++presents_;
    return true;
}

MainLoopResult RunMainLoop(World& world, DesktopWindow* window, const MainLoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    MainLoopResult result;
    // Zero frames means quitting without running any, while a negative maxFrames sets no limit.
    if (options.maxFrames == 0) {
        world.QuitNow();
        return result;
    }
    auto last = Clock::now();
    int64_t& frames = result.frames;
    while (!world.HasQuit()) {
        // Read anew each turn, so a changed rate applies from the next frame. At 60 the step is
        // about 16.7 ms; the setter keeps the rate at 1 or more, so this never divides by zero.
        const auto step = std::chrono::duration<double>(1.0 / Application::TargetFrameRate());
        // A minimised game keeps running, but slowly: each turn waits up to 100 ms, or less when
        // an event such as the restore arrives.
        if (window && window->IsMinimized()) window->WaitForEvent(kMinimisedWaitMs);
        const auto frameStart = Clock::now();
        // Without a window the game time moves by exactly one step a frame, whatever the real
        // time, so such runs do not depend on the machine's speed.
        float dt = static_cast<float>(step.count());
        if (window) {
            window->PumpEvents(world);
            dt = static_cast<float>(std::chrono::duration<double>(frameStart - last).count());
            // After a stall of two seconds the game moves on by maxFrameTime only, instead of
            // leaping ahead.
            dt = std::clamp(dt, 0.0f, options.maxFrameTime);
        }
        last = frameStart;
        // Asked before the last frame because the quit takes effect at a frame's end: with
        // maxFrames 3 it is asked when frames is 2, and the third frame still runs in full.
        if (options.maxFrames >= 0 && frames + 1 >= options.maxFrames) world.Quit();
        world.Frame(dt);
        ++frames;
        if (!window && frames == 1 && options.firstFrameShown) options.firstFrameShown();
        // The quitting frame was drawn before its quit ran, so it is shown as well.
        if (window && !window->IsMinimized()) {
            // Present returns false both for an unchanged frame and for a missing renderer; the
            // change in this counter tells them apart.
            const uint64_t skipsBefore = window->UnchangedCount();
            const bool presented = window->Present();
            if (presented) ++result.presented;
            result.unchanged += window->UnchangedCount() - skipsBefore;
            // With a window the callback waits for the first picture really presented, which may
            // come later than the first frame.
            if (presented && result.presented == 1 && options.firstFrameShown) options.firstFrameShown();
            const auto spent = Clock::now() - frameStart;
            // A present with vsync has already waited for the display. Otherwise the rest of the
            // step is slept: 4 ms spent of 16.7 leaves 12.7. A frame that overran does not sleep,
            // nor does the quitting one.
            if (!world.HasQuit() && (!presented || !window->HasVsync()) && spent < step)
                std::this_thread::sleep_for(step - spent);
        }
    }
    return result;
}

}  // namespace engine
