// The temporary map: which levels open the start popup, the stars it shows, the way out of the
// map when no life is left, and progress that outlives the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Sprites.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SqlitePrefsStore.h"
#include "engine/ui/Image.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/economy/BuyBoostersPopup.h"
#include "game/economy/BuyLivesPopup.h"
#include "game/frame/HomeScene.h"
#include "game/play/ButtonPGB.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/map/MapFixture.h"
#include "tests/support/UiLayout.h"

using namespace Vorrendal;
using map_tests::MapFixture;

namespace {

// Adds colour helpers that work on the sprites' own pixels, so contrast can be judged without a
// rendered frame, and a lookup of a level's stars by its number.
class TemporaryMap : public MapFixture {
protected:
    // A sprite's own pixel at half its width and `height` (0 the top, 1 the bottom) of it: for a
    // sliced button, its face below the highlight of the upper half.
    static engine::Rgba8 Middle(const std::string& sprite, double height) {
        // `height` must stay below 1, since 1 would ask for the row after the last. A sprite 100
        // pixels high gives row 58 for 7/12.
        const engine::Image& image = engine::Sprites::Get(sprite).image;
        return image.At(image.Width() / 2, static_cast<int>(image.Height() * height));
    }
    // `top` blended over an opaque `ground`.
    static engine::Rgba8 Over(engine::Rgba8 top, engine::Rgba8 ground) {
        // Blends one channel; adding 127 before the division rounds to the nearest value. With t =
        // 201, alpha 128 and g = 100 the sum is 38428, which gives 151 where plain division would
        // give 150.
        const auto mix = [&](uint8_t t, uint8_t g) {
            return static_cast<uint8_t>((t * top.a + g * (255 - top.a) + 127) / 255);
        };
        return {mix(top.r, ground.r), mix(top.g, ground.g), mix(top.b, ground.b), 255};
    }
    // Searches by number, not index: an unlisted level gives an empty vector, which fails the
    // comparison instead of reading past the end.
    std::vector<std::string> StarSprites(int number) const {
        std::vector<std::string> out;
        for (const LevelScreen::LevelEntry& entry : map->levels)
            if (entry.number == number)
                for (const auto& star : entry.stars) out.push_back(star->Sprite());
        return out;
    }
};

TEST_F(TemporaryMap, ListsEveryLevelOfChapterOneInOrder) {
    OpenMap();
    std::vector<int> numbers;
    for (const LevelScreen::LevelEntry& entry : map->levels) numbers.push_back(entry.number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(TemporaryMap, OnlyLevelsUpToTheStoredNextLevelOpenTheStartPopup) {
    struct Case {
        int nextLevel;
        int pressed;
        bool opens;
    };
    for (const Case& c : {Case{1, 1, true}, Case{1, 2, false}, Case{4, 4, true}, Case{4, 3, true},
                          Case{4, 5, false}, Case{10, 10, true}}) {
        SCOPED_TRACE(testing::Message() << "next level " << c.nextLevel << ", pressed " << c.pressed);
        // Progress is stored before the scene loads, and every case loads it anew. The popup of
        // the case before must be gone by then: the second case expects none after the first
        // opened one.
        PPLevelData::setNextLevel(c.nextLevel);
        OpenMap();
        EXPECT_EQ(map->LevelButton(c.pressed)->Interactable, c.opens);
        StartGamePopup* popup = OpenLevel(c.pressed);
        // For a locked level a null popup is the pass, so the checks on its contents run only when
        // one is expected.
        ASSERT_EQ(popup != nullptr, c.opens);
        if (popup) {
            EXPECT_EQ(popup->numLevel, c.pressed);
            EXPECT_EQ(popup->popupType, StartGamePopup::ObjectivePopupType::Start);
            EXPECT_EQ(popup->ParentScreen.Get(), map);
        }
    }
}

TEST_F(TemporaryMap, StarsComeFromTheStore) {
    PPLevelData::setNextLevel(5);
    PPLevelData::setLevelStars(1, 3);
    PPLevelData::setLevelStars(2, 2);
    PPLevelData::setLevelStars(3, 1);
    PPLevelData::setLevelStars(4, 9);  // damaged: shows what exists
    OpenMap();
    const std::string full = "icon/star_full", empty = "icon/star_empty";
    // Stars fill from the left: a count of n shows n full ones and then empty ones up to three,
    // and the stored 9 is capped there.
    EXPECT_EQ(StarSprites(1), (std::vector{full, full, full}));
    EXPECT_EQ(StarSprites(2), (std::vector{full, full, empty}));
    EXPECT_EQ(StarSprites(3), (std::vector{full, empty, empty}));
    EXPECT_EQ(StarSprites(4), (std::vector{full, full, full}));
    EXPECT_EQ(StarSprites(5), (std::vector{empty, empty, empty}));
}

TEST_F(TemporaryMap, EveryStarSitsOnItsButtonAndReadsOnIt) {
    // Open levels are green, locked ones grey; earned stars are full, the others empty slots.
    PPLevelData::setNextLevel(2);
    // Together with next level 2 this yields a full and an empty star on green, and empty stars on
    // both green and grey.
    PPLevelData::setLevelStars(1, 1);
    OpenMap();
    // Without this, an empty list would skip the loop and pass with nothing checked.
    ASSERT_FALSE(map->levels.empty());
    for (const LevelScreen::LevelEntry& entry : map->levels) {
        SCOPED_TRACE(testing::Message() << "level " << entry.number);
        const engine::GameObject* button = entry.button->GetGameObject();
        const testing_support::UiBox face = testing_support::BoxOf("the button", button);
        std::vector<testing_support::UiBox> stars;
        for (const auto& star : entry.stars) {
            stars.push_back(testing_support::BoxOf("a star", star->GetGameObject()));
            testing_support::ExpectInside(stars.back(), face);
            // The star's middle, drawn over the button's face, must stand out from that face.
            const engine::Rgba8 ground = Middle(button->GetComponent<engine::ui::Image>()->Sprite(), 7.0 / 12);
            const engine::Rgba8 seen = Over(Middle(star->Sprite(), 0.5), ground);
            // Takes the largest difference in any one channel, so a change of hue counts even at
            // equal brightness: (200, 170, 60) over (60, 160, 60) gives 140.
            const int distance = std::max({std::abs(seen.r - ground.r), std::abs(seen.g - ground.g),
                                           std::abs(seen.b - ground.b)});
            EXPECT_GE(distance, 40) << star->Sprite() << " on " << button->GetComponent<engine::ui::Image>()->Sprite();
        }
        testing_support::ExpectApart(stars);
    }
}

TEST_F(TemporaryMap, WithNoLifeLeftALevelOffersLivesInstead) {
    PPLivesData::setLivesCount(0);
    OpenMap();
    // Level 1 is within reach, so the missing life alone turns the press away from the start
    // popup.
    TapLevel(1);
    EXPECT_EQ(StartPopup(), nullptr);
    EXPECT_NE(TopPopupAs<BuyLivesPopup>(), nullptr);
}

TEST_F(TemporaryMap, TheProgramOpensTheMapOnceTheServicesAreUp) {
    rig.World().LoadScene(kHomeSceneName);
    LevelScreen::OpenWhenReady();
    // Three frames must be enough for the home scene to come up and give way to the map.
    rig.Step(3);
    EXPECT_EQ(Scene(), LevelScreen::kSceneName);
    EXPECT_NE(rig.World().FindObjectOfType<LevelScreen>(), nullptr);
}

// Two fixtures, one after the other, stand for two runs of the program; what the second one finds
// can only come through the preferences file.
TEST(TemporaryMapRestart, ProgressSurvivesARestartOfTheProgram) {
    testing_support::TempFolder folder;
    ASSERT_TRUE(folder.Ok());
    const auto file = folder.Path() / "prefs.sqlite3";
    // A gtest fixture is abstract until TestBody is defined; the empty one lets the test build
    // fixtures as plain local objects.
    struct Run : MapFixture {
        void TestBody() override {}
    };
    {
        Run first;
        // Must follow the fixture's construction and come before the first write, so that all
        // progress below goes to the file.
        engine::PrefsStore::Install(engine::OpenPrefsStore(file));
        // What a won level 2 leaves behind, and a start of level 3 from the map.
        PPLevelData::setLevelStars(1, 3);
        PPLevelData::setLevelStars(2, 2);
        PPLevelData::setNextLevel(3);
        PPBoosterData::setPGBUnlocked(PGBType::SuperSwap);
        PPBoosterData::setPGBCount(PGBType::SuperSwap, 4);
        first.OpenMap();
        StartGamePopup* popup = first.OpenLevel(3);
        ASSERT_NE(popup, nullptr);
        // Picks the booster before play; starting the level spends one, so the 4 stored above must
        // read 3 after the restart.
        first.Tap(popup->buttonsPGB[1].Get());
        first.Tap(popup->playButton.Get());
        first.UntilSceneSettles();
        ASSERT_EQ(first.Scene(), StartGamePopup::kLevelScene);
        engine::PrefsStore::Install(nullptr);  // the program ends and closes its store
    }
    Run second;
    engine::PrefsStore::Install(engine::OpenPrefsStore(file));
    second.OpenMap();
    LevelScreen* map = second.map;
    // Starting level 3 without winning it leaves the next level at 3, so level 4 stays locked.
    EXPECT_TRUE(map->LevelButton(3)->Interactable);
    EXPECT_FALSE(map->LevelButton(4)->Interactable);
    // Indexes are zero-based: levels[1] is level 2, whose two stars fill stars[0] and stars[1].
    EXPECT_EQ(map->levels[1].stars[1]->Sprite(), "icon/star_full");
    EXPECT_EQ(map->levels[1].stars[2]->Sprite(), "icon/star_empty");
    EXPECT_EQ(PPLevelData::getLastPlayedLevel(), 3);
    EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::SuperSwap), 3);
    StartGamePopup* popup = second.OpenLevel(2);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->starImages[1]->Sprite(), "icon/star_full");
    EXPECT_TRUE(popup->buttonsPGB[1]->GetGameObject()->ActiveInHierarchy());
    // Closes the file while its folder still exists; the folder, declared first, is destroyed
    // last.
    engine::PrefsStore::Install(nullptr);
}

}  // namespace
