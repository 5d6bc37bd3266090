#pragma once
// Short messages for the player ("Press again to quit!"), posted from any thread and shown one
// at a time, each for 2 seconds of real time, in the order posted. The queue moves on in the
// world's drawing step, so a toast posted during a frame comes up in that frame; the UI draws
// whatever is current.

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

class World;

class Toasts {
public:
    static constexpr double kSeconds = 2.0;

    // Any thread.
    static void Show(std::string text);

    // Main thread: the toast up now, if any, and how many wait behind it.
    static std::optional<std::string> Current();
    static size_t Waiting();

    // Moves the queue on in the world's Draw phase by the frame's unscaled time (a paused game or
    // a time scale of 0 does not hold a toast up), starting empty. The world attached last wins.
    static void Attach(World& world);
    // The step itself: the current toast loses `seconds`; when it is done the next comes up.
    static void Advance(double seconds);
    static void Clear();
};

}  // namespace engine
