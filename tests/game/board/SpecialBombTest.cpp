// The bomb and the horizontal bomb: what they take, and when it goes, touched by a shot or caught
// in another special's explosion.

#include <gtest/gtest.h>

#include <string>

#include "game/board/SBBomb.h"
#include "game/board/SBHorizontalBomb.h"
#include "game/board/SpecialBubble.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using turn_tests::Departures;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

class SpecialBomb : public TurnFixture {};

TEST_F(SpecialBomb, ABombTakesItsNeighboursInNeighbourOrderThenItself) {
    Build(R"(
R G B .
 Y Sb P
G R B .
)");
    auto* bomb = board.As<SBBomb>(1, 1);
    ASSERT_NE(bomb, nullptr);
    const std::vector<Bubble*> want{level().GetTile(0, 1), level().GetTile(0, 2), level().GetTile(1, 0),
                                    level().GetTile(1, 2), level().GetTile(2, 1), level().GetTile(2, 2), bomb};
    EXPECT_EQ(bomb->Resolve(level(), nullptr), want);
    EXPECT_TRUE(bomb->isResolved);
}

// The shot lands at (2, 1) under the bomb; the bomb's list is B Y R P, the shot, then the bomb.
constexpr const char* kBombRow = R"(
G B Y P G
 R Sb P Y
. . . . .
)";

TEST_F(SpecialBomb, ABombTouchedByAShotGoesAtOnceAndItsNeighboursFollowFiftyMillisecondsApart) {
    Build(kBombRow);
    EventLog events(rig);
    // Charge particles are counted per bubble that leaves.
    screen->chargedShotActive = true;
    Bubble* bomb = level().GetTile(1, 1);
    const std::vector<Bubble*> neighbours{level().GetTile(0, 1), level().GetTile(0, 2), level().GetTile(1, 0),
                                          level().GetTile(1, 2)};
    const uint64_t landing = rig.Frame() + static_cast<uint64_t>(FlightFrames(2, 1));
    Bubble* shot = Fire(ColorBubbleType::Green, 1, 1, 2, 1);
    std::vector<Bubble*> watched = neighbours;
    watched.push_back(shot);
    watched.push_back(bomb);
    Departures d(watched);
    Watch(d);

    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(d.frames[i], After(landing, 0.015 + 0.05 * i)) << i;
    EXPECT_EQ(d.frames[5], landing) << "the bomb goes at once";
    EXPECT_EQ(Print(), "G . . P G\n . . . Y\n. . . . .\n");
    // Once each: the bomb's second place in its own list finds it gone.
    EXPECT_EQ(Played("Bomb"), 1);
    EXPECT_EQ(rig.CountLogs("current particles: "), 6) << "one charge particle per bubble that left";
    EXPECT_EQ(logic->gameState->Score, 6 * config.DefaultBubbleScore);
    EXPECT_EQ(events.Count("bubble"), 5);
    ExpectTurnCompletedOnce(events);
}

TEST_F(SpecialBomb, AnUnresolvedSpecialInTheBlastGoesOffAndAResolvedOneIsRemoved) {
    // The horizontal bomb at (1, 2) is the bomb's neighbour; set off, it takes Y at (1, 3) too.
    const struct {
        const char* name;
        bool resolvedBefore;
        const char* after;
    } cases[] = {
        {"unresolved", false, "G . . P G\n . . . .\n. . . . .\n"},
        {"resolved", true, "G . . P G\n . . . Y\n. . . . .\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoundPlayer::ClearPlayed();
        Build(R"(
G B Y P G
 R Sb Sh Y
. . . . .
)");
        auto* row = board.As<SpecialBubble>(1, 2);
        row->isResolved = c.resolvedBefore;
        EventLog events(rig);
        Fire(ColorBubbleType::Green, 1, 1, 2, 1);
        Quiet();
        EXPECT_EQ(Print(), c.after);
        EXPECT_EQ(Played("HorizontalBomb"), 1) << "its sound as it leaves, either way";
        ExpectTurnCompletedOnce(events);
    }
}

TEST_F(SpecialBomb, AHorizontalBombTakesItsWholeStoredRowButItself) {
    Build(R"(
G B Y P G
 R Sh Y P
G B . P G
)");
    auto* bomb = board.As<SBHorizontalBomb>(1, 1);
    const std::vector<Bubble*> oddRow{level().GetTile(1, 0), level().GetTile(1, 2), level().GetTile(1, 3)};
    EXPECT_EQ(bomb->Resolve(level(), nullptr), oddRow);
    EXPECT_TRUE(bomb->isResolved);

    // In an appended row every stored cell counts, the one past an odd row's width too.
    level().AddBottomRow();
    level().AddBottomRow();
    const int row = level().Rows - 1;
    ASSERT_EQ(row % 2, 1);
    auto& cells = level().Tiles[static_cast<size_t>(row)];
    ASSERT_EQ(static_cast<int>(cells.size()), level().Columns);
    Bubble* first = level().GetTile(2, 0);
    Bubble* last = level().GetTile(2, 4);
    level().Tiles[1][1].Reset();
    level().Tiles[2][0].Reset();
    level().Tiles[2][4].Reset();
    cells[0] = first;
    cells[2] = bomb;
    cells[4] = last;
    bomb->Row = row;
    bomb->Column = 2;
    EXPECT_EQ(bomb->Resolve(level(), nullptr), (std::vector<Bubble*>{first, last}));
}

TEST_F(SpecialBomb, AHorizontalBombTouchedInRowThreeGoesAtOnceAndItsRowAndTheShotFollowAfterThreeTenths) {
    Build(R"(
G B Y P G
 R B Y P
G B Y P G
 R Sh Y P
. . . . .
)");
    EventLog events(rig);
    Bubble* bomb = level().GetTile(3, 1);
    const std::vector<Bubble*> row{level().GetTile(3, 0), level().GetTile(3, 2), level().GetTile(3, 3)};
    const uint64_t landing = rig.Frame() + static_cast<uint64_t>(FlightFrames(4, 1));
    Bubble* shot = Fire(ColorBubbleType::Purple, 3, 1, 4, 1);
    std::vector<Bubble*> watched = row;
    watched.push_back(shot);
    watched.push_back(bomb);
    Departures d(watched);
    Watch(d);

    // Left to right, then the shot.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(d.frames[i], After(landing, 0.3 + 0.015 + 0.05 * i)) << i;
    EXPECT_EQ(d.frames[4], landing);
    EXPECT_EQ(Print(), "G B Y P G\n R B Y P\nG B Y P G\n . . . .\n. . . . .\n");
    ExpectTurnCompletedOnce(events);
}

}  // namespace
