#pragma once
// "Run until quiet": frames until the turn is complete and nothing of the board is still pending
// (the resolver's work, tweens, routines), failing the test after a frame cap.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/board/GameLogic.h"
#include "tests/support/TestRig.h"

namespace testing_support {

inline bool IsQuiet(TestRig& rig, const Vorrendal::GameLogic& logic) {
    return !logic.HasPendingWork() && engine::Tween::ActiveCount() == 0 && rig.World().RunningRoutineCount() == 0;
}

// The number of frames it took; fails the test (and returns -1) when the cap is reached first.
inline int RunUntilQuiet(TestRig& rig, const Vorrendal::GameLogic& logic, int maxFrames = 1800) {
    for (int frames = 0; frames <= maxFrames; ++frames) {
        if (IsQuiet(rig, logic)) return frames;
        rig.Step();
    }
    ADD_FAILURE() << "the board was still busy after " << maxFrames << " frames";
    return -1;
}

}  // namespace testing_support
