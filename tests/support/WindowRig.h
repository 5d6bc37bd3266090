#pragma once
// The rig in a real window: the same frames, clock, logs, scripted input and records as TestRig,
// on the SDL2 platform and drawing back ends, with the UI attached. Scripted input becomes SDL
// events at the window points that show the logical points, so the window's own event path
// runs; drawn frames can be read back and saved as PNG. Needs a display (run under xvfb-run).
// Opened links are recorded, never handed to the system: a test must not start a browser.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/DesktopWindow.h"
#include "engine/render/Image.h"
#include "tests/support/TestRig.h"

namespace engine {
class SdlRenderBackend;
}

namespace testing_support {

class WindowPlatform;

class WindowRig : public TestRig {
public:
    // A window of width x height points; the logical screen is fitted into it.
    explicit WindowRig(int width = 540, int height = 960);
    ~WindowRig() override;

    // A display to open a window on.
    static bool HasDisplay();
    // The window and a renderer for it were made.
    bool IsOpen() const { return backend_ != nullptr; }
    engine::DesktopWindow& Window() { return window_; }
    // Null when the window could not be opened.
    engine::SdlRenderBackend* Backend() const { return backend_; }
    // The SDL renderer driver's name ("opengl", "software", ...).
    std::string DriverName() const;

    // The last frame drawn, read back in window pixels (rows from the top); empty without a
    // renderer.
    std::optional<engine::Image> CaptureFrame();
    // Captures and writes <test output>/window/<name>.png (a name of letters, digits, '-', '_'
    // and '.'; anything else becomes '_'). The path written, also logged; empty on failure.
    std::filesystem::path SavePng(std::string_view name);

    // The pixel of a captured frame that shows a logical screen point.
    static engine::Rgba8 PixelAt(const engine::Image& frame, engine::Vec2 screenPoint);
    // Where a logical screen point shows in the window, in window points.
    engine::Vec2 WindowPoint(engine::Vec2 screenPoint) const;

    // For checking frames: the largest difference of the red, green and blue channels; the number
    // of distinct colours on a grid of every `step`-th pixel; a colour as "r,g,b".
    static int ColourDistance(engine::Rgba8 a, engine::Rgba8 b);
    static size_t DistinctColours(const engine::Image& frame, int step);
    static std::string Show(engine::Rgba8 c);

    // A painted sprite's own colour where a sliced draw stretches it: the middle cell, below the
    // highlight its upper half carries.
    static engine::Rgba8 SlicedMiddle(std::string_view sprite);
    // A point of a captured frame that should show a colour, within a tolerance (ColourDistance).
    struct ColourProbe {
        const char* what;
        engine::Vec2 at;  // logical screen
        engine::Rgba8 want;
        int tolerance;
    };
    // One failed expectation for every probe whose pixel is off, naming what it shows.
    static void ExpectColours(const engine::Image& frame, std::initializer_list<ColourProbe> probes);
    // Saves the frame as <name>.png (SavePng) and hands it back; a failed expectation and an empty
    // image when there is none.
    engine::Image CaptureAndSave(std::string_view name);
    // A failed expectation unless the point shows a colour more than `threshold` away from before.
    static void ExpectChanged(const engine::Image& before, const engine::Image& after, engine::Vec2 at,
                              const std::string& what, int threshold = 40);

protected:
    void DeliverInput(uint64_t frame) override;
    void FrameDone() override;

private:
    WindowRig(WindowPlatform* platform, int width, int height);

    engine::DesktopWindow window_;
    engine::SdlRenderBackend* backend_ = nullptr;  // owned by engine::RenderSystem
    uint32_t heldButtons_ = 0;                     // SDL's button mask, for motion events
};

}  // namespace testing_support
