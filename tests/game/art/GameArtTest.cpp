// The game's painted sprites: every name it draws paints something readable, the bubble colours
// stay apart, panels slice with rounded corners, and registering again repaints nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Sprites.h"
#include "game/art/GameArt.h"
#include "game/art/SpriteAnchors.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Image;
using engine::Rgba8;
using engine::Sprites;

// Judges the sprites by their finished pixels: each test fetches pictures by name and reads their
// size, border, colour or alpha. The names gathered here drive the first test, which wants a
// painter, a real image and no warning for each. The later tests take a few names and hold them to
// closer rules. The sprite folder is shared state outside the fixture, so it is set before each
// test and cleared after it.
std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    const auto family = [&](const std::string& prefix, std::initializer_list<const char*> values) {
        for (const char* v : values) names.push_back(prefix + v);
    };
    family("bubble/", {"Red", "Green", "Blue", "Purple", "Yellow", "Ghost"});
    family("cover/", {"Ice", "Cloud"});
    family("blocker/", {"IronBubble", "SpiderWeb", "Chameleon", "FlyingBubble"});
    family("blocker/Chameleon/", {"Red", "Green", "Blue", "Purple", "Yellow"});
    family("special/", {"Bomb", "HorizontalBomb", "DirectionalLineBlast", "FireCrackers", "TintBomb", "ColorBomb",
                        "FireCrackers/Rocket"});
    family("igb/", {"ColorBomb", "RainbowBubble", "HorizontalBomb", "TapAndBlast", "Beam", "Hook"});
    family("pgb/", {"ExtraBubbles", "SuperSwap", "ChargeFill"});
    family("collectable/", {"Recipe", "RecipeFlying"});
    family("ui/", {"panel", "plate", "button/green", "button/blue", "button/red", "button/grey", "star/empty",
                   "star/full", "star/golden", "gem", "piggy", "pin/golden", "sound/on", "sound/off", "music/on",
                   "music/off", "ProgressBar", "TopBar", "button", "Pause", "Swap", "Booster", "GoalClear",
                   "GoalRecipe", "GoalBird", "ShotsBubble", "Hand", "TouchRing", "LetterBox"});
    family("icon/", {"close", "settings", "sound_on", "sound_off", "music_on", "music_off", "play", "pause", "help",
                     "life", "gem", "coin", "star_full", "star_empty", "lock", "tick", "plus", "chest_1", "chest_2",
                     "chest_3", "bird", "hand", "ring", "piggy", "wifiConnected", "wifiDisconnected"});
    family("chef/", {"Chef", "win"});
    family("bg/", {"Sky", "Main"});
    family("board/", {"TopLine", "TopLineBranch", "BottomLine", "Launcher", "AOERing"});
    family("fx/", {"rays"});
    family("leaf/", {"Leaf", "Mouth", "Tears"});
    return names;
}

class GameArtTest : public ::testing::Test {
protected:
    // No designers' files: every name shows its painter.
    void SetUp() override { Sprites::SetFileFolder(folder.Path() / "sprites"); }
    // Runs before the fixture's members are destroyed, so Sprites lets go of the folder while it
    // still exists, and no later test inherits its path.
    void TearDown() override { Sprites::SetFileFolder(std::nullopt); }

    testing_support::TestRig rig;
    testing_support::TempFolder folder;
};

TEST_F(GameArtTest, EveryListedNamePaintsAVisibleImage) {
    for (const std::string& name : ListedNames()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Sprites::HasPainter(name));
        const engine::SpriteData& sprite = Sprites::Get(name);
        EXPECT_FALSE(sprite.placeholder);
        // The smallest (a leaf's mouth and tears) cover a little over 1 %.
        EXPECT_GT(sprite.image.CountVisible(), sprite.image.Width() * sprite.image.Height() / 100);
    }
    // Counted once after the loop, so a warning from any of the names fails the test, though the
    // trace no longer tells which.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning), 0);
}

TEST_F(GameArtTest, AnAliasDrawsTheSamePixelsAsItsOriginal) {
    const std::pair<const char*, const char*> aliases[] = {{"ui/star/empty", "icon/star_empty"},
                                                           {"ui/star/full", "icon/star_full"},
                                                           {"ui/gem", "icon/gem"},
                                                           {"ui/piggy", "icon/piggy"},
                                                           {"collectable/RecipeFlying", "collectable/Recipe"},
                                                           {"ui/Hand", "icon/hand"}};
    for (const auto& [alias, original] : aliases) {
        SCOPED_TRACE(alias);
        // Both references are held together, so fetching the second sprite must leave the first
        // one's image in place.
        const Image& a = Sprites::Get(alias).image;
        const Image& b = Sprites::Get(original).image;
        // The sizes are settled first because the comparison below reads as many bytes from b as a
        // has.
        ASSERT_EQ(a.Width(), b.Width());
        ASSERT_EQ(a.Height(), b.Height());
        EXPECT_TRUE(std::equal(a.Data(), a.Data() + a.Pitch() * a.Height(), b.Data()));
    }
}

TEST_F(GameArtTest, BubbleColoursAreFiveClearlyDistinctHues) {
    std::vector<Rgba8> centres;
    for (const char* c : {"Red", "Green", "Blue", "Purple", "Yellow"}) {
        const Image& image = Sprites::Get(std::string("bubble/") + c).image;
        centres.push_back(image.At(image.Width() / 2, image.Height() / 2));
    }
    // Starting j after i takes each pair once, ten in all for five colours. The numbers in a
    // failure follow the list above: 0 is Red, 4 is Yellow.
    for (size_t i = 0; i < centres.size(); ++i)
        for (size_t j = i + 1; j < centres.size(); ++j) {
            // The sum of the three channel differences, from 0 to 765; alpha does not count. For
            // example (255, 0, 0) and (200, 40, 20) are 55 + 40 + 20 = 115 apart, which is too
            // close.
            const int d = std::abs(centres[i].r - centres[j].r) + std::abs(centres[i].g - centres[j].g) +
                          std::abs(centres[i].b - centres[j].b);
            EXPECT_GT(d, 120) << i << " vs " << j;
        }
}

TEST_F(GameArtTest, PanelsAndButtonsAreSlicedWithRoundedCorners) {
    for (const char* name :
         {"ui/panel", "ui/plate", "ui/button/green", "ui/button/blue", "ui/button/red", "ui/button/grey",
          "ui/TopBar"}) {
        SCOPED_TRACE(name);
        const engine::SpriteData& sprite = Sprites::Get(name);
        EXPECT_GT(sprite.border.left, 0);
        EXPECT_GT(sprite.border.top, 0);
        EXPECT_EQ(sprite.image.At(0, 0).a, 0);  // rounded: the very corner is empty
        // The middle is the part that stretches when a panel is sliced, so a see-through pixel
        // there would spread over the whole panel.
        EXPECT_EQ(sprite.image.At(sprite.image.Width() / 2, sprite.image.Height() / 2).a, 255);
    }
}

// The hint's hand points: the one finger it raises stands at the side of the fist, not in its
// middle (which reads as a rude gesture), and its tip is where the scene puts the touch.
TEST_F(GameArtTest, TheHintHandRaisesOneFingerAtTheSideOfItsFist) {
    using Vorrendal::Art::PointingHand;
    const Image& hand = Sprites::Get("icon/hand").image;
    // The tip is given in pixels of a kSize square, so the checks at the end look in the right
    // place only if the image has that size.
    ASSERT_EQ(hand.Width(), PointingHand::kSize);
    ASSERT_EQ(hand.Height(), PointingHand::kSize);
    // The columns a band of rows covers.
    const auto columns = [&](int from, int to) {
        // The span starts inside out, so the first solid pixel sets both ends, and a band with
        // none keeps -1 on the right, which the search for the top row relies on. Pixels of alpha
        // 128 or less are taken as soft edge and ignored.
        std::pair<int, int> span{hand.Width(), -1};
        for (int y = from; y < to; ++y)
            for (int x = 0; x < hand.Width(); ++x)
                if (hand.At(x, y).a > 128) span = {std::min(span.first, x), std::max(span.second, x)};
        return span;
    };
    // Goes down to the first row with a solid pixel. An empty image ends at its full height, which
    // the assertion below turns into a failure.
    int top = 0;
    while (top < hand.Height() && columns(top, top + 1).second < 0) ++top;
    ASSERT_LT(top, hand.Height() / 4) << "the finger reaches near the top";
    const auto [left, right] = columns(0, hand.Height());
    // An eighth of the height, measured from the fingertip: for a height of 128 and a top of 8,
    // rows 8 to 23. As top is under a quarter of the height, the band cannot run off the image.
    const auto [fingerLeft, fingerRight] = columns(top, top + hand.Height() / 8);
    const float width = static_cast<float>(right - left);
    EXPECT_LT(static_cast<float>(fingerRight - fingerLeft), width * 0.4f) << "one finger at the top";
    // For a hand covering columns 20 to 100 the middle is 60 and the margin 12, so the finger's
    // middle must lie left of 48. A finger on the right fails as well.
    EXPECT_LT((fingerLeft + fingerRight) / 2.0f, (left + right) / 2.0f - width * 0.15f)
        << "the finger stands at the side of the hand";
    const engine::Vec2 tip = PointingHand::kTip;
    // Rows count downwards, so 4 more is inside the finger and 6 fewer is above it. The gap leaves
    // room for a soft edge at the tip itself.
    EXPECT_EQ(hand.At(static_cast<int>(tip.x), static_cast<int>(tip.y) + 4).a, 255) << "the tip is the finger's";
    EXPECT_EQ(hand.At(static_cast<int>(tip.x), static_cast<int>(tip.y) - 6).a, 0) << "nothing beyond the tip";
}

TEST_F(GameArtTest, RegisteringAgainRepaintsNothing) {
    // Fetched before the paint count is read, so that a first painting of this sprite is already
    // in the count.
    const uint64_t version = Sprites::Get("bubble/Red").version;
    const uint64_t paints = Sprites::PaintCount();
    Vorrendal::RegisterGameArt();
    // A picture dropped by registering would be painted again by this Get, so the count is
    // compared after it.
    EXPECT_EQ(Sprites::Get("bubble/Red").version, version);
    EXPECT_EQ(Sprites::PaintCount(), paints);
}

}  // namespace
