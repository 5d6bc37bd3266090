/*
 * Turns a test's scripted input into SDL events, shows each frame in a window and reads frames
 * back for pixel checks. DeliverInput queues the steps due for a frame and pumps them into the
 * world before it runs, and FrameDone presents the result afterwards. The constructor attaches the
 * drawing back end and the UI to the world; the destructor detaches the drawing before it closes
 * the window. A null backend_ means there is nothing to draw with, and captures then come back
 * empty. The colour checks work on captured images and find the pixel for a logical point through
 * the screen fit.
 */
#include "tests/support/WindowRig.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Sprites.h"
#include "engine/ui/UiSystem.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature. That test sits in an
// #if of its own because a preprocessor without __has_feature cannot parse the call, even behind a
// defined() in the same condition.
#define MARROWICK_WINDOW_RIG_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARROWICK_WINDOW_RIG_ASAN 1
#endif
#endif

#ifdef MARROWICK_WINDOW_RIG_ASAN
// Every program with a window rig. The GL driver loads libLLVM while a renderer is made, and its
// thread-local block on the main thread comes from malloc. When such a block starts 16 bytes past
// a page, this sanitizer runtime takes the allocator's header in front of it for an older C
// library's TLS header, reads a nonsense range from it, and the leak check at exit crashes
// scanning that range (a few runs in a thousand). The dynamic loader's allocations, these blocks
// among them, are roots of the leak check anyway, so it loses nothing by not watching
// __tls_get_addr. Options from the environment still apply on top.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace testing_support {

namespace {

// Sets the system clipboard and records the text, as the null platform does.
class TeeClipboard final : public engine::ClipboardBackend {
public:
    TeeClipboard(std::unique_ptr<engine::ClipboardBackend> system, std::unique_ptr<engine::ClipboardBackend> records)
        : system_(std::move(system)), records_(std::move(records)) {}
    void SetText(std::string_view text) override {
        system_->SetText(text);
        records_->SetText(text);
    }
    // Reads ask the system clipboard alone, so a text that another program put there is seen too.
    std::string GetText() override { return system_->GetText(); }

private:
    std::unique_ptr<engine::ClipboardBackend> system_, records_;
};

// SDL unloads the GL libraries when the window goes, and allocations they keep until exit would
// then be reported from an unnamed module. Pinned, they keep their names, so the leak
// suppressions can match them by library.
void PinGraphicsLibraries() {
    // RTLD_NODELETE keeps a library mapped whatever is closed later, so the handles can be
    // dropped. A library this machine lacks makes dlopen return null, which is ignored.
    for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0", "libEGL.so.1", "libEGL_mesa.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
}

// The window's pump maps SDL's keys back to these.
SDL_Keycode SdlKeyOf(engine::Key key) {
    using engine::Key;
    const int k = static_cast<int>(key);
    // The arithmetic needs engine::Key to list its letters, digits and function keys in unbroken
    // runs, as SDL does. Key::C, two past Key::A, then gives SDLK_a + 2, which is SDLK_c.
    if (key >= Key::A && key <= Key::Z) return SDLK_a + (k - static_cast<int>(Key::A));
    if (key >= Key::Num0 && key <= Key::Num9) return SDLK_0 + (k - static_cast<int>(Key::Num0));
    if (key >= Key::F1 && key <= Key::F12) return SDLK_F1 + (k - static_cast<int>(Key::F1));
    switch (key) {
    case Key::Escape: return SDLK_ESCAPE;
    case Key::Back: return SDLK_AC_BACK;
    case Key::Return: return SDLK_RETURN;
    case Key::Backspace: return SDLK_BACKSPACE;
    case Key::Delete: return SDLK_DELETE;
    case Key::Tab: return SDLK_TAB;
    case Key::Space: return SDLK_SPACE;
    case Key::Left: return SDLK_LEFT;
    case Key::Right: return SDLK_RIGHT;
    case Key::Up: return SDLK_UP;
    case Key::Down: return SDLK_DOWN;
    case Key::Home: return SDLK_HOME;
    case Key::End: return SDLK_END;
    // A key without a mapping is still sent, as an unknown key; one that a test needs has to be
    // added above.
    default: return SDLK_UNKNOWN;
    }
}

// The game's buttons are left 0, right 1, middle 2.
Uint8 SdlButtonOf(int64_t button) {
    switch (button) {
    case 1: return SDL_BUTTON_RIGHT;
    case 2: return SDL_BUTTON_MIDDLE;
    // Takes 0 and every number not listed above.
    default: return SDL_BUTTON_LEFT;
    }
}

// Test names become file names: nothing in one may leave the output folder.
std::string SafeFileName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        // Works byte by byte, so "a/b c" becomes "a_b_c" and a two-byte UTF-8 letter becomes two
        // underscores. Different names can therefore end up as the same file name.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        out += plain ? c : '_';
    }
    // A name of dots alone could mean a folder: ".." becomes "frame..", and an empty name becomes
    // "frame".
    if (out.empty() || out.find_first_not_of('.') == std::string::npos) out.insert(0, "frame");
    return out;
}

}  // namespace

// SDL's clipboard and toasts, with the null platform's records beside them; links are only
// recorded.
class WindowPlatform final : public engine::PlatformBackend {
public:
    const char* Name() const override { return "SDL2 (window rig)"; }
    std::unique_ptr<engine::ClipboardBackend> MakeClipboard() override {
        return std::make_unique<TeeClipboard>(sdl_.MakeClipboard(), records_.MakeClipboard());
    }
    bool OpenUrl(const std::string& url) override { return records_.OpenUrl(url); }
    void ToastShown(const std::string& text) override {
        sdl_.ToastShown(text);
        records_.ToastShown(text);
    }
    // Points into this object, so it is good only as long as the platform lives.
    engine::NullPlatform* Records() { return &records_; }

private:
    engine::SdlPlatform sdl_;
    engine::NullPlatform records_;
};

WindowRig::WindowRig(int width, int height) : WindowRig(new WindowPlatform, width, height) {}

// The raw pointer is needed twice in the base call, once to hand over ownership and once to reach
// the records inside. The order in which the two arguments are evaluated does not matter, as the
// pointer stays valid after the unique_ptr takes it.
WindowRig::WindowRig(WindowPlatform* platform, int width, int height)
    : TestRig(std::unique_ptr<engine::PlatformBackend>(platform), platform->Records()) {
    PinGraphicsLibraries();
    // A failure is logged, not thrown: the rig stays usable for frames without drawing, and a test
    // finds out through IsOpen().
    if (!window_.Open("Marrowick window rig", width, height) || !window_.Renderer()) {
        engine::Log::Error("WindowRig: no window or renderer could be made");
        return;
    }
    auto backend = std::make_unique<engine::SdlRenderBackend>(window_);
    // Taken before the move below empties the unique_ptr; from then on the render system is the
    // owner.
    backend_ = backend.get();
    engine::RenderSystem::Attach(World(), std::move(backend));
    engine::ui::UiSystem::Attach(World());
    std::cout << "window rig: renderer driver " << backend_->Name() << "\n";
}

// Runs before TestRig's destructor, so the world still exists while the drawing is taken away from
// it.
WindowRig::~WindowRig() {
    // Textures go before the window's renderer.
    engine::RenderSystem::SetOverlayPass(nullptr);
    engine::RenderSystem::Detach();
    backend_ = nullptr;
    window_.Close();
}

bool WindowRig::HasDisplay() {
    // Looks at the X11 variable only, and an empty value counts as no display. No connection is
    // tried, so opening a window can still fail.
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::string WindowRig::DriverName() const { return backend_ ? backend_->Name() : "none"; }

// With a 540 x 960 window and a 1080 x 1920 logical screen the scale is one half, so the centre
// (540, 960) lands on (270, 480).
engine::Vec2 WindowRig::WindowPoint(engine::Vec2 screenPoint) const { return window_.Fit().ScreenToWindow(screenPoint); }

void WindowRig::DeliverInput(uint64_t frame) {
    // Without a window the steps take the base rig's way, so scripted input still arrives.
    if (!window_.IsOpen()) {
        TestRig::DeliverInput(frame);
        return;
    }
    using Kind = engine::ScriptedInput::Kind;
    using engine::InputEventType;
    const Uint32 windowId = SDL_GetWindowID(window_.Native());
    for (const engine::ScriptedInput::Step& step : Script().TakeDue(frame)) {
        // Zeroed afresh for each step, so fields not set below stay 0 and nothing carries over
        // from the step before.
        SDL_Event e{};
        const auto windowEvent = [&](SDL_WindowEventID id) {
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = windowId;
            e.window.event = static_cast<Uint8>(id);
        };
        // Minimise and restore are steps of their own kind, without an input event to read, so
        // they are handled before step.event is touched.
        if (step.kind == Kind::Minimise) {
            windowEvent(SDL_WINDOWEVENT_MINIMIZED);
        } else if (step.kind == Kind::Restore) {
            windowEvent(SDL_WINDOWEVENT_RESTORED);
        } else {
            const engine::InputEvent& in = step.event;
            const engine::Vec2 at = WindowPoint(in.position);
            // SDL's mouse events carry whole points: at half scale a logical x of 541 is 270.5 and
            // rounds to 271. Touches below use the unrounded position.
            const Sint32 x = static_cast<Sint32>(std::lround(at.x)), y = static_cast<Sint32>(std::lround(at.y));
            switch (in.type) {
            case InputEventType::MouseDown:
            case InputEventType::MouseUp: {
                const bool down = in.type == InputEventType::MouseDown;
                const Uint8 button = SdlButtonOf(in.id);
                e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.windowID = windowId;
                e.button.which = 0;
                e.button.button = button;
                e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                e.button.x = x, e.button.y = y;
                // One bit per button, kept across frames: left sets 1 and right sets 4, so both
                // held give 5, and releasing left leaves 4.
                if (down)
                    heldButtons_ |= SDL_BUTTON(button);
                else
                    heldButtons_ &= ~SDL_BUTTON(button);
                break;
            }
            case InputEventType::MouseMove:
                e.type = SDL_MOUSEMOTION;
                e.motion.windowID = windowId;
                e.motion.which = 0;
                // SDL reports the buttons held during a motion, so a move between a press and a
                // release reads as a drag.
                e.motion.state = heldButtons_;
                e.motion.x = x, e.motion.y = y;
                break;
            case InputEventType::FingerDown:
            case InputEventType::FingerMove:
            case InputEventType::FingerUp: {
                const engine::WindowSize size = window_.Size();
                e.type = in.type == InputEventType::FingerDown ? SDL_FINGERDOWN
                         : in.type == InputEventType::FingerUp ? SDL_FINGERUP
                                                                : SDL_FINGERMOTION;
                // All scripted fingers share one touch device and are told apart by fingerId.
                e.tfinger.touchId = 1;
                e.tfinger.fingerId = in.id;
                // SDL gives touch positions as fractions of the window: 270 in a width of 540 is
                // 0.5. The lower bound of 1 avoids a division by zero when the size is reported as
                // 0.
                e.tfinger.x = at.x / static_cast<float>(std::max(size.width, 1));
                e.tfinger.y = at.y / static_cast<float>(std::max(size.height, 1));
                e.tfinger.pressure = 1;
                e.tfinger.windowID = windowId;
                break;
            }
            case InputEventType::KeyDown:
            case InputEventType::KeyUp:
                e.type = in.type == InputEventType::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.windowID = windowId;
                e.key.state = in.type == InputEventType::KeyDown ? SDL_PRESSED : SDL_RELEASED;
                // Only the key code is filled in; the scancode and the modifiers stay 0.
                e.key.keysym.sym = SdlKeyOf(in.key);
                break;
            case InputEventType::FocusLost:
                windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                break;
            case InputEventType::Text:
                e.type = SDL_TEXTINPUT;
                e.text.windowID = windowId;
                // The event holds a small fixed buffer. The copy always ends with a zero byte, and
                // a text too long for the buffer is cut.
                SDL_strlcpy(e.text.text, in.text.c_str(), sizeof e.text.text);
                break;
            }
        }
        // SDL copies the event into its queue, so the local one may go. A result of 0 means an
        // event filter dropped it, which is not logged; only a negative result is an error.
        if (SDL_PushEvent(&e) < 0) engine::Log::Error(std::string("WindowRig: an event was not queued: ") + SDL_GetError());
    }
    // The same pump as the game's frame loop, right before the frame.
    window_.PumpEvents(World());
}

void WindowRig::FrameDone() { window_.Present(); }

// Runs no frame: the world and the frame count stay as they are, and a second capture in a row
// draws the same list again.
std::optional<engine::Image> WindowRig::CaptureFrame() {
    if (!backend_) return std::nullopt;
    // What was presented is gone from the back buffer: draw the last list again and read that.
    backend_->Invalidate();
    backend_->Draw(engine::RenderSystem::LastList());
    std::optional<engine::Image> frame = backend_->Capture();
    window_.Present();
    return frame;
}

std::filesystem::path WindowRig::SavePng(std::string_view name) {
    const std::optional<engine::Image> frame = CaptureFrame();
    if (!frame) return {};
    const std::filesystem::path folder = std::filesystem::path(MARROWICK_TEST_OUTPUT) / "window";
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, writing the file below fails
    // and is logged there.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / (SafeFileName(name) + ".png");
    std::string error;
    if (!frame->SavePng(file, &error)) {
        engine::Log::Error("WindowRig: could not save " + file.string() + ": " + error);
        return {};
    }
    engine::Log::Info("WindowRig: captured frame " + file.string());
    std::cout << "captured frame: " << file.string() << "\n";
    return file;
}

engine::Rgba8 WindowRig::PixelAt(const engine::Image& frame, engine::Vec2 screenPoint) {
    // The fit comes from the image's own size, not the window's, so it also holds where the two
    // differ. It uses the logical screen as it is now, so a frame should be probed before the
    // screen size changes.
    const engine::ScreenFit fit =
        engine::ScreenFit::Make(static_cast<float>(frame.Width()), static_cast<float>(frame.Height()),
                                static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    const engine::Vec2 p = fit.ScreenToWindow(screenPoint);
    // Rounds down to the pixel that contains the point. In a frame 540 wide, logical x 1079 gives
    // 539, the last column, while 1080 gives 540, one past it, so probes must lie inside the
    // screen.
    return frame.At(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

int WindowRig::ColourDistance(engine::Rgba8 a, engine::Rgba8 b) {
    // (10, 20, 30) against (13, 15, 30) gives 5, the green difference. Alpha plays no part.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

size_t WindowRig::DistinctColours(const engine::Image& frame, int step) {
    std::set<uint32_t> colours;
    // A step of 0 or less would keep the loops from ever ending.
    step = std::max(step, 1);
    for (int y = 0; y < frame.Height(); y += step)
        for (int x = 0; x < frame.Width(); x += step) {
            const engine::Rgba8 c = frame.At(x, y);
            // Packs the channels into one number as the set's key, so colours that differ only in
            // alpha count as one.
            colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        }
    return colours.size();
}

std::string WindowRig::Show(engine::Rgba8 c) {
    std::string s = std::to_string(c.r);
    s += ",";
    s += std::to_string(c.g);
    s += ",";
    s += std::to_string(c.b);
    return s;
}

engine::Rgba8 WindowRig::SlicedMiddle(std::string_view sprite) {
    const engine::Image& image = engine::Sprites::Get(sprite).image;
    // Multiplies before dividing, since 7 / 12 alone is 0 in whole numbers. An image 48 high is
    // read at row 28, a little below its middle row 24.
    return image.At(image.Width() / 2, image.Height() * 7 / 12);
}

void WindowRig::ExpectColours(const engine::Image& frame, std::initializer_list<ColourProbe> probes) {
    for (const ColourProbe& p : probes) {
        const engine::Rgba8 seen = PixelAt(frame, p.at);
        // The tolerance is inclusive, and a miss does not stop the loop, so the remaining probes
        // are still checked.
        EXPECT_LE(ColourDistance(seen, p.want), p.tolerance) << p.what << " shows " << Show(seen) << ", wants "
                                                             << Show(p.want);
    }
}

engine::Image WindowRig::CaptureAndSave(std::string_view name) {
    // SavePng makes a capture of its own and returns only the path, so the frame is captured again
    // below. No frame runs in between, so both show the same draw list.
    EXPECT_FALSE(SavePng(name).empty()) << name;
    std::optional<engine::Image> frame = CaptureFrame();
    EXPECT_TRUE(frame) << name;
    return frame ? std::move(*frame) : engine::Image();
}

void WindowRig::ExpectChanged(const engine::Image& before, const engine::Image& after, engine::Vec2 at,
                              const std::string& what, int threshold) {
    const engine::Rgba8 was = PixelAt(before, at), is = PixelAt(after, at);
    // The limit itself is not enough: with a threshold of 40, a difference of 40 fails and 41
    // passes.
    EXPECT_GT(ColourDistance(was, is), threshold) << what << ": " << Show(is) << " over " << Show(was);
}

}  // namespace testing_support
