#pragma once
// Game time (frame delta times the time scale) and unscaled time, advanced by the frame loop.

#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime();          // scaled
    static float UnscaledDeltaTime();
    static double GameTime();          // sum of scaled deltas
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    static uint64_t FrameCount();

    // Called by the frame loop at the start of every frame.
    static void BeginFrame(float dt, uint64_t frame);
    static void Reset();
};

}  // namespace engine
