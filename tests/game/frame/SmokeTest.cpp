/*
 * Checks that the home scene is registered by name once a rig exists.
 */
#include <gtest/gtest.h>

#include "engine/core/Templates.h"
#include "game/frame/HomeScene.h"
#include "tests/support/TestRig.h"

TEST(Smoke, HomeSceneIsRegistered) {
    testing_support::TestRig rig;
    EXPECT_TRUE(engine::Scenes::Contains(Vorrendal::kHomeSceneName));
}
