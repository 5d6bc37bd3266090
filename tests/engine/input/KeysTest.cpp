// Keys count once per press, however long they are held; the back key is Escape or the phone's.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Input;
using engine::Key;
using engine::ScriptedInput;

// A case's script is a plain function pointer, which a lambda converts to only when it captures
// nothing, so the frame to start from comes in as an argument. The offsets in downFrames count
// from that same frame.
struct KeyCase {
    const char* name;
    void (*script)(ScriptedInput&, uint64_t first);
    Key key;
    std::vector<int> downFrames;  // after the first, over five frames
};

const KeyCase kKeyCases[] = {
    {"HeldAndRepeatedCountsOnce",
     [](ScriptedInput& s, uint64_t f) {
         s.KeyDown(f, Key::A).KeyDown(f + 1, Key::A).KeyDown(f + 2, Key::A).KeyUp(f + 3, Key::A);
     },
     Key::A, {0}},
    {"PressedAgainCountsAgain",
     [](ScriptedInput& s, uint64_t f) { s.KeyPress(f, Key::Space).KeyPress(f + 2, Key::Space); },
     Key::Space, {0, 2}},
    {"TwoPressesInOneFrameCountOnce",
     [](ScriptedInput& s, uint64_t f) { s.KeyPress(f, Key::Return).KeyPress(f, Key::Return); },
     Key::Return, {0}},
    {"FocusLostLetsAHeldKeyCountAgain",
     // The system sends no key-up once the focus has gone.
     [](ScriptedInput& s, uint64_t f) { s.KeyDown(f, Key::Z).FocusLost(f + 1).KeyDown(f + 2, Key::Z); },
     Key::Z, {0, 2}},
    {"OtherKeysDoNotCount",
     [](ScriptedInput& s, uint64_t f) { s.KeyPress(f, Key::B).KeyPress(f + 1, Key::Num1); },
     Key::A, {}},
};

// Readable case names in test output.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyPresses : public testing::TestWithParam<KeyCase> {};

// NextFrame names the frame that the first Step will run, so the script is laid down before any
// stepping and offset i of the loop is frame first + i.
TEST_P(KeyPresses, DownFrames) {
    testing_support::TestRig rig;
    const KeyCase& c = GetParam();
    const uint64_t first = rig.NextFrame();
    c.script(rig.Script(), first);
    std::vector<int> seen;
    // Five steps run past the last scripted event, so a press that wrongly counted again later
    // would show. For the held key, events end at offset 3 and only offset 0 may be seen.
    for (int i = 0; i < 5; ++i) {
        rig.Step();
        // Asked once after each step, so seen holds rising offsets, and comparing the whole list
        // catches a missing press as well as an extra one.
        if (Input::GetKeyDown(c.key)) seen.push_back(i);
    }
    EXPECT_EQ(seen, c.downFrames);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyPresses, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(BackKey, EscapeAndThePhonesBackKeyBothCountOtherKeysDoNot) {
    testing_support::TestRig rig;
    const uint64_t f = rig.NextFrame();
    rig.Script().KeyPress(f, Key::Escape).KeyPress(f + 1, Key::Back).KeyPress(f + 2, Key::Backspace);
    rig.Step();
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    rig.Step();
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    // The Escape press of the frame before must be gone, and the phone's key must not be reported
    // as Escape, although BackKeyDown answers to both.
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    rig.Step();
    EXPECT_FALSE(Input::BackKeyDown());
    // Nothing is scripted for this fourth frame.
    rig.Step();
    EXPECT_FALSE(Input::BackKeyDown());
}

}  // namespace
