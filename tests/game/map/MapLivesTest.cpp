// Lives on the map: the scene's lives timer refills the stored count, for time spent away as for
// time spent on the map, and the count shown and used by a level press is the refilled one.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/BinaryDateTime.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/data/PPConstants.h"
#include "game/data/PPLivesData.h"
#include "game/economy/BuyLivesPopup.h"
#include "game/economy/CheckForFreeLives.h"
#include "tests/game/map/MapFixture.h"

using namespace Vorrendal;

namespace {

class MapLives : public map_tests::MapFixture {
protected:
    // `lives` stored, the next one due `seconds` from now (negative: already past).
    void StoreLives(int lives, int seconds) {
        PPLivesData::setLivesCount(lives);
        const auto at = rig.Clock() + std::chrono::seconds(seconds);
        engine::PrefsStore::Current().SetString(
            PPConstants::nextLifeTime, engine::BinaryDateTime::FromTimePoint(at, engine::DateTimeKind::Local).ToText());
    }
    std::string Shown() const { return map->livesText ? map->livesText->GetText() : std::string("<none>"); }
};

TEST_F(MapLives, TimeAwayRefillsTheCountTheMapShowsAndUses) {
    const int perLife = config.TimeToNextLife;
    ASSERT_GT(perLife, 10);
    struct Case {
        int secondsAgo;
        int shown;
    };
    // The due life, then one more per full interval since, never past the maximum.
    for (const Case c : {Case{5, 1}, Case{perLife + 5, 2}, Case{perLife * 20, config.MaxLives}}) {
        SCOPED_TRACE(c.secondsAgo);
        StoreLives(0, -c.secondsAgo);
        OpenMap();
        EXPECT_EQ(PPLivesData::getLivesCount(), c.shown);
        EXPECT_EQ(Shown(), LevelScreen::LivesCaption(c.shown));
        TapLevel(1);
        EXPECT_NE(StartPopup(), nullptr) << "a refilled life starts a level";
        EXPECT_EQ(TopPopupAs<BuyLivesPopup>(), nullptr);
    }
}

TEST_F(MapLives, ALifeComesBackWhileTheMapIsOpen) {
    StoreLives(0, 3);
    OpenMap();
    EXPECT_EQ(Shown(), LevelScreen::LivesCaption(0));
    TapLevel(1);
    ASSERT_NE(TopPopupAs<BuyLivesPopup>(), nullptr) << "no life yet";
    TopPopupAs<BuyLivesPopup>()->Close();
    rig.StepSeconds(4.0);
    EXPECT_EQ(PPLivesData::getLivesCount(), 1);
    EXPECT_EQ(Shown(), LevelScreen::LivesCaption(1));
    TapLevel(1);
    EXPECT_NE(StartPopup(), nullptr);
}

}  // namespace
