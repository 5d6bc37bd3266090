// Minimising pauses the game once and restoring resumes it once; a lost focus never pauses, and
// a restore that follows no minimise leaves the game as it was. Frames go on while paused.

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "tests/support/TestRig.h"

namespace {

struct PauseProbe : engine::Component {
    int pauses = 0;
    int resumes = 0;
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};

TEST(Pause, OncePerMinimiseAndOncePerRestore) {
    testing_support::TestRig rig;
    auto* probe = rig.World().CreateObject("probe")->AddComponent<PauseProbe>();
    auto* other = rig.World().CreateObject("other")->AddComponent<PauseProbe>();
    const uint64_t f = rig.NextFrame();
    rig.Script().FocusLost(f).Minimise(f + 1).Minimise(f + 2).FocusLost(f + 3).Restore(f + 4).Restore(f + 5);
    rig.Step();
    EXPECT_FALSE(rig.World().IsPaused());
    EXPECT_EQ(probe->pauses, 0);
    rig.Step(3);
    EXPECT_TRUE(rig.World().IsPaused());
    rig.Step(2);
    EXPECT_FALSE(rig.World().IsPaused());
    EXPECT_EQ(rig.Frame(), f + 5);
    for (const PauseProbe* p : {probe, other}) {
        EXPECT_EQ(p->pauses, 1);
        EXPECT_EQ(p->resumes, 1);
    }

    rig.Script().Minimise(rig.NextFrame()).Restore(rig.NextFrame() + 1);
    rig.Step(2);
    EXPECT_EQ(probe->pauses, 2);
    EXPECT_EQ(probe->resumes, 2);
}

TEST(Pause, ARestoreWithoutAMinimiseLeavesAPausedGamePaused) {
    testing_support::TestRig rig;
    auto* probe = rig.World().CreateObject("probe")->AddComponent<PauseProbe>();
    rig.Pause(true);
    rig.Script().Restore(rig.NextFrame());
    rig.Step();
    EXPECT_TRUE(rig.World().IsPaused());
    EXPECT_EQ(probe->resumes, 0);
}

}  // namespace
