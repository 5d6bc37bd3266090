#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Clipboard.h"

using engine::Clipboard;
using namespace std::string_literals;

namespace {

TEST(Clipboard, InMemoryKeepsTheLastTextWhole) {
    Clipboard::SetBackend(nullptr);
    EXPECT_EQ(Clipboard::Get(), "");
    Clipboard::Set("first");
    const std::string text = "{\"data\":\"\xc3\xa9\"}\0tail"s;
    Clipboard::Set(text);
    EXPECT_EQ(Clipboard::Get(), text);
}

// A stand-in for the system clipboard a window puts behind the seam.
class RecordingBackend final : public engine::ClipboardBackend {
public:
    explicit RecordingBackend(std::vector<std::string>& sets) : sets_(sets) {}
    void SetText(std::string_view text) override { sets_.emplace_back(text); }
    std::string GetText() override { return "from the system"; }

private:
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
