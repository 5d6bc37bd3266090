#pragma once
// The leftover-shot bonus of the launcher: at a win, the shots still left fly to a ring above the
// launcher and burst one after the other for 1000, 2000, 3000, ... points.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Vorrendal {

class Bubble;
class PlayerBubbles;

class EndGameBubbleSequence {
public:
    EndGameBubbleSequence() = delete;

    static constexpr engine::Vec2 kRing[8] = {{1.5f, 2.12f},   {0, 2.6f},      {-1.5f, 2.12f}, {-2.4f, 1.4f},
                                              {-2.16f, 0.3f},  {-0.86f, -0.54f}, {0.86f, -0.54f}, {2.16f, 0.3f}};
    static constexpr float kFlightSeconds = 0.4f;
    static constexpr int kPointsPerPlace = 1000;
    // Bubbles of the bonus on the screen at once, one per ring point: with more shots left, the
    // next one comes in when the one before it at its point has burst, so any count stays bounded.
    static constexpr int kShownAtOnce = 8;

    // One target point per shot left.
    static std::vector<engine::Vec2> Positions(int shotsLeft);
    // The target point of burst `place` (from 0) of `shotsLeft`.
    static engine::Vec2 Position(int shotsLeft, int place);
    // What the burst at `place` (from 0) pays, at most the int range.
    static int Points(int place);
    // The gap between two bursts: the whole bonus stays within about 1.4 s.
    static float Gap(int shotsLeft);
    // `bubble` when it is a plain colour bubble; otherwise it goes back to its pool and a random
    // colour bubble takes its place and size.
    static Bubble* ValidBubble(PlayerBubbles& queue, Bubble* bubble);
    // The launcher's start of the bonus; the routine runs on the launcher.
    static void Start(PlayerBubbles& queue);
    static engine::Routine Run(PlayerBubbles* queue);
};

}  // namespace Vorrendal
