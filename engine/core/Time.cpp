/*
 * Keeps scaled and unscaled time in one shared clock that BeginFrame advances and the getters
 * read. World resets it on construction and begins each frame's time before the first phase.
 */
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Clock {
    float delta = 0;
    float unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    float scale = 1;
    uint64_t frame = 0;
};
Clock& C() {
    static Clock clock;
    return clock;
}
}  // namespace

float Time::DeltaTime() { return C().delta; }
float Time::UnscaledDeltaTime() { return C().unscaledDelta; }
double Time::GameTime() { return C().time; }
double Time::UnscaledTime() { return C().unscaledTime; }
float Time::TimeScale() { return C().scale; }
void Time::SetTimeScale(float scale) { C().scale = scale > 0 ? scale : 0; }
uint64_t Time::FrameCount() { return C().frame; }

void Time::BeginFrame(float dt, uint64_t frame) {
    Clock& c = C();
    c.unscaledDelta = dt;
    // With dt 0.02 and scale 0.5, game time moves by 0.01 and unscaled time by 0.02.
    c.delta = dt * c.scale;
    c.time += c.delta;
    c.unscaledTime += dt;
    c.frame = frame;
}

void Time::Reset() { C() = Clock{}; }

}  // namespace engine
