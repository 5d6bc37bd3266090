/*
 * Checks that clipboard calls go to whichever backend is in place: the in-memory one, a recording
 * one, SDL's or the one that comes with the rig. The backend is static state that outlives a test,
 * so tests that install their own, directly or through a platform, take it out again at the end.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/SdlPlatform.h"
#include "tests/engine/platform/SdlEvents.h"
#include "tests/support/TestRig.h"

using engine::Clipboard;
using namespace std::string_literals;

namespace {

TEST(Clipboard, InMemoryKeepsTheLastTextWhole) {
    // Starts from an empty memory, whatever an earlier test left behind.
    Clipboard::SetBackend(nullptr);
    EXPECT_EQ(Clipboard::Get(), "");
    Clipboard::Set("first");
    // The s suffix keeps the zero byte and the tail after it; a plain C string would end at the
    // zero.
    const std::string text = "{\"data\":\"\xc3\xa9\"}\0tail"s;
    Clipboard::Set(text);
    EXPECT_EQ(Clipboard::Get(), text);
}

// A stand-in for the system clipboard a window puts behind the seam.
class RecordingBackend final : public engine::ClipboardBackend {
public:
    explicit RecordingBackend(std::vector<std::string>& sets) : sets_(sets) {}
    void SetText(std::string_view text) override { sets_.emplace_back(text); }
    // Returns a text that was never set, so reading it shows that the backend was asked and not a
    // kept copy.
    std::string GetText() override { return "from the system"; }

private:
    // Owned by the test, which has to remove the backend before the list goes out of scope.
    std::vector<std::string>& sets_;
};

TEST(Clipboard, AnInstalledBackendTakesOverAndNullGoesBackToAnEmptyMemoryOne) {
    Clipboard::SetBackend(nullptr);
    Clipboard::Set("kept in memory");
    std::vector<std::string> sets;
    Clipboard::SetBackend(std::make_unique<RecordingBackend>(sets));
    Clipboard::Set("player-id");
    EXPECT_EQ(sets, std::vector<std::string>{"player-id"});
    EXPECT_EQ(Clipboard::Get(), "from the system");

    Clipboard::SetBackend(nullptr);
    EXPECT_EQ(Clipboard::Get(), "");
}

}  // namespace

namespace {

// The SDL back end's clipboard is SDL's own: what is set is what SDL holds.
TEST(SdlClipboard, SetTextGoesThroughSdlAndComesBackWhole) {
    // Comes before the window opens, because SDL picks its video driver when video starts.
    testing_support::UseDummyVideo();
    testing_support::TestRig rig;
    engine::DesktopWindow window;
    ASSERT_TRUE(window.Open("Marrowick", 540, 960));
    engine::Application::Install(std::make_unique<engine::SdlPlatform>());
    const std::string id = "player-7f3a \xe2\x80\xa2 \xc3\xa9";
    Clipboard::Set("first");
    Clipboard::Set(id);
    EXPECT_EQ(Clipboard::Get(), id);
    char* held = SDL_GetClipboardText();
    EXPECT_EQ(std::string(held), id);
    // SDL allocates the returned text and the caller has to release it with SDL_free.
    SDL_free(held);
    // Written past the engine, so a copy kept on its side would show up as stale.
    SDL_SetClipboardText("put there by another program");
    EXPECT_EQ(Clipboard::Get(), "put there by another program");
    engine::Application::Install(nullptr);
    window.Close();
}

// No video system (no window yet): one warning, and the text is still there to read back.
TEST(SdlClipboard, WithoutAVideoSystemWarnsOnceAndKeepsTheText) {
    testing_support::TestRig rig;
    // Video left running by an earlier test in the same process would make this a different case.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    engine::Application::Install(std::make_unique<engine::SdlPlatform>());
    Clipboard::Set("first");
    Clipboard::Set("second");
    EXPECT_EQ(Clipboard::Get(), "second");
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "Clipboard:"), 1);
    engine::Application::Install(nullptr);
}

TEST(NullPlatformClipboard, TheRigRecordsEveryTextSet) {
    testing_support::TestRig rig;
    Clipboard::Set("a");
    Clipboard::Set("b");
    EXPECT_EQ(Clipboard::Get(), "b");
    EXPECT_EQ(rig.ClipboardSets(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
