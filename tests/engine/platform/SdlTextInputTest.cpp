// Composed text through the SDL event path: SDL composes only while the game wants text, and its
// text events reach the input step.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/platform/DesktopWindow.h"
#include "tests/engine/platform/SdlEvents.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Input;

// The window ID marks which window the text was typed into. SDL_PushEvent copies the event into
// its queue, so the local one may go when this returns, and SDL_strlcpy cuts text that is too long
// and keeps the closing null.
void PushText(SDL_Window* window, const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window);
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
}

TEST(SdlTextInput, SdlComposesTextOnlyWhileTheGameWantsItAndTheTextArrives) {
    testing_support::UseDummyVideo();
    testing_support::TestRig rig;
    engine::DesktopWindow window;
    ASSERT_TRUE(window.Open("Marrowick", 540, 960));
    window.PumpEvents(rig.World());
    EXPECT_FALSE(SDL_IsTextInputActive()) << "off until a field is edited";

    Input::SetTextInputActive(true);
    window.PumpEvents(rig.World());
    EXPECT_TRUE(SDL_IsTextInputActive());
    // UTF-8 for an h and an accented e: two characters in three bytes.
    PushText(window.Native(), "h\xC3\xA9");
    window.PumpEvents(rig.World());
    rig.Step();
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9");

    Input::SetTextInputActive(false);
    window.PumpEvents(rig.World());
    EXPECT_FALSE(SDL_IsTextInputActive());
    // This step follows a pump that brought no text, so the string from the earlier step must be
    // gone.
    rig.Step();
    EXPECT_EQ(Input::InputString(), "");
    window.Close();
}

}  // namespace
