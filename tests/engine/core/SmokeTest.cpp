/*
 * Steps a new rig three frames and checks its frame count.
 */
#include <gtest/gtest.h>

#include "tests/support/TestRig.h"

TEST(Smoke, FrameRuns) {
    testing_support::TestRig rig;
    rig.Step(3);
    EXPECT_EQ(rig.Frame(), 3u);
}
