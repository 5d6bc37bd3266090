#pragma once
// The game's platform services: links, quitting, the target frame rate, and the installed back
// end. Toasts, the clipboard and the screen have their own headers. Main thread unless said.

#include <memory>
#include <string_view>

#include "engine/platform/PlatformBackend.h"

namespace engine {

// Only `https:` and `mailto:` links (the scheme in any case) with no control characters anywhere
// may leave the game; everything else could run or read something on the player's machine.
bool IsOpenableUrl(std::string_view url);

class Application {
public:
    static constexpr int kDefaultFrameRate = 60;

    // A refused link returns false and logs its scheme only: the rest may hold the player's id.
    static bool OpenUrl(std::string_view url);
    // Ends the game: at the end of this frame every component gets OnApplicationQuit, then the
    // objects go, then the frame loop stops.
    static void Quit();

    static int TargetFrameRate();
    // Below 1 means the default of 60.
    static void SetTargetFrameRate(int framesPerSecond);

    // Takes the back end and puts its clipboard behind the seam; nullptr installs a fresh null one.
    static void Install(std::unique_ptr<PlatformBackend> backend);
    static PlatformBackend& Backend();
};

}  // namespace engine
