#pragma once
// Where a feature of a painted sprite lies, for the scene that places the sprite by it: the hint
// hand's fingertip goes on the touch it shows, the launcher base's ring round the shot.

#include "engine/core/Math.h"

namespace Vorrendal::Art {

// A point of a sprite's pixels (rows grow downwards) as a pivot: 0..1 of the sprite from its
// bottom-left corner.
constexpr engine::Vec2 PivotOf(engine::Vec2 pixel, int width, int height) {
    return {pixel.x / static_cast<float>(width), 1.0f - pixel.y / static_cast<float>(height)};
}

// icon/hand and ui/Hand: painted at the size the level's hint draws it.
struct PointingHand {
    static constexpr int kSize = 150;
    // The fingertip, and the way the finger points from the wrist: up at the board, leaning a
    // little left; the hint's press and drag turn it further either way.
    static constexpr engine::Vec2 kTip{37, 8};
    static constexpr engine::Vec2 kPointing{-0.14f, -0.99f};
    static constexpr engine::Vec2 TipPivot() { return PivotOf(kTip, kSize, kSize); }
};

// board/Launcher: two tiles wide at 96 pixels a tile, its size on a full-size screen.
struct LauncherBase {
    static constexpr int kSize = 192;
    static constexpr float kTiles = 2;
    // The middle of the ring the shot sits in.
    static constexpr engine::Vec2 kRing{96, 78};
    static constexpr engine::Vec2 RingPivot() { return PivotOf(kRing, kSize, kSize); }
};

}  // namespace Vorrendal::Art
