#pragma once
// Durations, speeds, launcher scales and way points shared by the level screen, the board, the
// map and the tutorials. Fixed at compile time; nothing writes them.

#include "engine/core/Math.h"

namespace Vorrendal {

struct AnimationConstants {
    static constexpr float levelStartScrollDelay = 0.5f;          // s before the grid flies in
    static constexpr float levelStartScrollSpeed = 30;            // rows per second
    static constexpr float popupDurationFirstAttempt = 2;         // s
    static constexpr float popupDurationLevelObjective = 3;       // s
    static constexpr float fireCrackerFlyDuration = 0.5f;         // s
    static constexpr float directionalLineBlastDuration = 0.15f;  // s, the shortest line flight
    static constexpr float directionalLineBlastSpeed = 40;        // cells per second
    static constexpr float shootSpeed = 30;                       // world units per second
    static constexpr float hookSpeed = 20;                        // world units per second
    static constexpr float hookDuration = 0.5f;                   // s
    static constexpr float tapDuration = 0.5f;                    // s, unused
    static constexpr float swapBubbleDuration = 0.2f;             // s
    static constexpr engine::Vec3 swapPrimaryBubbleScale{1, 1, 1};
    static constexpr engine::Vec3 swapSecondaryBubbleScale{0.85f, 0.85f, 0.85f};
    static constexpr engine::Vec3 swapTertirayBubbleScale{0.7f, 0.7f, 0.7f};
    static constexpr float spawnNextBubbleDuration = 0.2f;          // s
    static constexpr float flyingBubbleFlyDuration = 1;             // s
    static constexpr float birdFlyDuration = 0.1f;                  // s per cell
    static constexpr float blastAnimationDuration = 1;              // s, unused
    static constexpr float chargedShotExplosionDuration = 2;        // s
    static constexpr float gameEndBubbleDestrutionDuration = 0.2f;  // s, the largest gap
    static constexpr float durationTimerContinuedScroll = 0.3f;     // s
    static constexpr float durationLevelScreenStarsDelay = 1;       // s
    static constexpr float durationLevelScreenStars = 0.4f;         // s
    static constexpr float durationProgressbarStarAnimation = 1.5f; // s, unused
    static constexpr float durationChapterVerticalScroll = 0.5f;    // s, unused
    static constexpr float speedNextLevelMove = 0.2f;
    static constexpr float durationNextLevelAppear = 0.5f;          // s
    static constexpr float durationNextLevelChapterChange = 1.5f;   // s
    static constexpr float durationBirdCelebratonAnim = 1.4f;       // s, unused
    static constexpr engine::Vec3 recipeCollectableMid{2, -0.25f, 0};
    static constexpr engine::Vec3 recipeCollectableEnd{1.95f, 4.5f, 0};
};

}  // namespace Vorrendal
