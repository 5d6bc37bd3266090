#pragma once
// The logical screen every layout, hit test and input position uses: 1080 x 1920 portrait,
// y up from the bottom-left, scaled into whatever window shows it. Tests and a developer option
// may set another size; the safe area is the whole screen unless set (a desktop has no notch).
// Main thread.

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const ScreenRect&) const = default;
};

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int Width();
    static int Height();
    static ScreenRect SafeArea();

    // A size below 1 x 1 is refused with a log line. The safe area becomes the whole new screen.
    static void SetSize(int width, int height);
    // Kept inside the screen: an area reaching outside is clipped to it, with a log line.
    static void SetSafeArea(ScreenRect area);
    // Back to 1080 x 1920 with the whole screen safe.
    static void ResetSize();
};

}  // namespace engine
