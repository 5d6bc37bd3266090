// Composed text: what a frame's text events carry is read for that frame only, in order.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Input;

TEST(TextInput, TypedTextIsReadInTheFrameItArrivesOnly) {
    testing_support::TestRig rig;
    const uint64_t f = rig.NextFrame();
    rig.Script().Type(f, "ab").Type(f, "\xC3\xA9").Type(f + 2, "c");
    rig.Step();
    EXPECT_EQ(Input::InputString(), "ab\xC3\xA9");
    rig.Step();
    EXPECT_EQ(Input::InputString(), "");
    rig.Step();
    EXPECT_EQ(Input::InputString(), "c");
}

TEST(TextInput, TheWishForComposedTextStartsOffInEveryWorld) {
    {
        testing_support::TestRig rig;
        Input::SetTextInputActive(true);
        EXPECT_TRUE(Input::IsTextInputActive());
    }
    testing_support::TestRig rig;
    EXPECT_FALSE(Input::IsTextInputActive());
}

}  // namespace
