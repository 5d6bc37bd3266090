#pragma once
// The logical screen fitted into a window with its shape kept: scaled by the smaller ratio and
// centred, bars filling the rest. Window points have y growing down; logical points have y up
// from the bottom-left. This is the one place that flips y, for drawing and input alike.

#include "engine/core/Math.h"

namespace engine {

struct ScreenFit {
    float scale = 1;            // window units per logical pixel
    Vec2 offset;                // the logical screen's top-left corner in the window
    float screenHeight = 0;     // logical

    // A window or screen with no area (a minimised window) maps at scale 1 without offset.
    static ScreenFit Make(float windowWidth, float windowHeight, float screenWidth, float screenHeight);
    // Points in the bars map outside the logical screen; they are not clamped.
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    Vec2 ScreenToWindow(Vec2 screenPoint) const;
};

}  // namespace engine
