// The line blast: the line it walks in each direction, where its plane ends, how long it flies,
// its turn after every completed turn, and the cell it frees on the way.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/board/PooledObject.h"
#include "game/board/SBDirectionalLineBlast.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using Direction = SBDirectionalLineBlast::Direction;
using testing_support::StateOf;
using turn_tests::Departures;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

// Fire takes the cell the shot touches and then the cell it lands in: Fire(colour, 0, 0, 1, 0)
// lands at (1, 0) and touches the blast at (0, 0). The tests rely on that order when they work out
// the landing frame.
class LineBlast : public TurnFixture {};

// Three blasts: (0, 0) in the top row, (2, 3) in an even row, (1, 4) in an odd one. The grid is
// raised so that row 0 is out of view.
constexpr const char* kLines = R"(
Sd G B Y P R G
 G B Y . Sd G
B Y P Sd G R B
 Y P R G B .
P R G B Y P R
)";

TEST_F(LineBlast, EachDirectionWalksItsLineTakingOnlyVisibleBubblesOnTheDiagonals) {
    Build(kLines);
    board.grid->SetPosition({0, 0.6f, 0});
    // These two checks guard the table below: if the raised grid did not hide row 0 while leaving
    // row 1 in view, the upward cases would mean something else.
    ASSERT_FALSE(level().GetTile(0, 1)->isVisible());
    ASSERT_TRUE(level().GetTile(1, 0)->isVisible());
    // A diagonal step depends on the parity of the row it leaves. Going down-right from (2, 3),
    // the even row keeps column 3 and the odd row 3 adds one, which gives (3, 3) and (4, 4). From
    // (1, 4) the same direction gives (2, 5), the empty (3, 5) and then (4, 6), so a gap does not
    // end the walk.
    const struct {
        int row, column;
        Direction direction;
        std::vector<std::pair<int, int>> taken;
    } cases[] = {
        // Straight walks take what is out of view.
        {0, 0, Direction::right, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}},
        {0, 0, Direction::left, {}},
        {2, 3, Direction::right, {{2, 4}, {2, 5}, {2, 6}}},
        {2, 3, Direction::left, {{2, 2}, {2, 1}, {2, 0}}},
        // From an even row the walk keeps its column going down-right, and on through the spare row.
        {2, 3, Direction::bottomRight, {{3, 3}, {4, 4}}},
        {2, 3, Direction::bottomLeft, {{3, 2}, {4, 2}}},
        // Row 0 is out of view.
        {2, 3, Direction::topLeft, {{1, 2}}},
        {2, 3, Direction::topRight, {}},
        {1, 4, Direction::right, {{1, 5}}},
        {1, 4, Direction::left, {{1, 2}, {1, 1}, {1, 0}}},
        // Empty cells are passed over.
        {1, 4, Direction::bottomRight, {{2, 5}, {4, 6}}},
        {1, 4, Direction::bottomLeft, {{2, 4}, {3, 3}, {4, 3}}},
        {1, 4, Direction::topLeft, {}},
        {1, 4, Direction::topRight, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " direction "
                                        << static_cast<int>(c.direction));
        auto* blast = board.As<SBDirectionalLineBlast>(c.row, c.column);
        ASSERT_NE(blast, nullptr);
        blast->currentDirection = c.direction;
        // Resolve is called directly, with no turn running, and leaves the grid as it was: the
        // bubble at (1, 2) is taken by one case and again by a later one. The vectors are compared
        // in order, so the walk must list the nearest bubble first.
        std::vector<Bubble*> want;
        for (auto [r, col] : c.taken) want.push_back(level().GetTile(r, col));
        EXPECT_EQ(blast->Resolve(level(), nullptr), want);
        EXPECT_EQ(blast->count, static_cast<int32_t>(want.size()));
        // The end point is the last bubble taken and not the edge of the board. A line with
        // nothing on it has no such bubble; its end point has a test of its own.
        if (!want.empty()) {
            EXPECT_EQ(blast->lastLocation, want.back()->GetGameObject()->Position());
        }
    }
}

// With no bubble to fly to, the end is an offset from the blast itself. Going right it is 2 units;
// the other directions use 1.5 on each axis they move along. The same blast is resolved six times,
// so count and lastLocation must be set afresh by each call, even when nothing is taken.
TEST_F(LineBlast, AnEmptyLineEndsAFixedWayFromTheBlast) {
    const struct {
        Direction direction;
        engine::Vec2 by;
    } cases[] = {
        {Direction::right, {2, 0}},         {Direction::bottomRight, {1.5f, -1.5f}},
        {Direction::bottomLeft, {-1.5f, -1.5f}}, {Direction::left, {-1.5f, 0}},
        {Direction::topLeft, {-1.5f, 1.5f}},  {Direction::topRight, {1.5f, 1.5f}},
    };
    Build(". . Sd . .\n . . . .\n");
    auto* blast = board.As<SBDirectionalLineBlast>(0, 2);
    const engine::Vec3 at = blast->GetGameObject()->Position();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        blast->currentDirection = c.direction;
        EXPECT_TRUE(blast->Resolve(level(), nullptr).empty());
        EXPECT_EQ(blast->lastLocation, (engine::Vec3{at.x + c.by.x, at.y + c.by.y, 0}));
        EXPECT_EQ(blast->count, 0);
    }
}

TEST_F(LineBlast, EveryCompletedTurnTurnsEveryBlastOneStepAndTheArrowFollowsInHalfASecond) {
    // The digit in the picture sets the starting direction, here 0 for right and 5 for topRight.
    // The shot's cell (1, 1) borders G, B and R but neither blast, so landing there sets nothing
    // off.
    Build(R"(
Sd0 G B Sd5
 R . .
)");
    auto* first = board.As<SBDirectionalLineBlast>(0, 0);
    auto* last = board.As<SBDirectionalLineBlast>(0, 3);
    ASSERT_EQ(StateOf(*first).direction, 0);
    ASSERT_EQ(StateOf(*last).direction, 5);
    // A shot that pops nothing: the turn completes at its landing.
    Fire(ColorBubbleType::Yellow, 0, 1, 1, 1);
    Quiet();
    EXPECT_EQ(first->currentDirection, Direction::bottomRight);
    EXPECT_EQ(last->currentDirection, Direction::right) << "topRight wraps to right";
    // The direction changes at once while the arrow takes time to follow: lastDirection already
    // holds the angle the arrow is heading for. Right is drawn at 180 degrees and bottomRight, one
    // step on, at 120.
    EXPECT_FLOAT_EQ(first->lastDirection.z, 120);
    rig.StepSeconds(0.5);
    EXPECT_NEAR(first->GOArrow->RotationZ(), 120, 1e-3);
    EXPECT_NEAR(last->GOArrow->RotationZ(), 180, 1e-3);

    // Used again, it keeps its direction and still turns.
    ObjectPool* pool = first->GetGameObject()->GetComponent<PooledObject>()->Pool.Get();
    pool->ReturnObject(first->GetGameObject());
    // The rest of the test is about reuse, so it must get the very same object back from the pool.
    ASSERT_EQ(pool->GetObject(), first->GetGameObject());
    EXPECT_EQ(first->currentDirection, Direction::bottomRight);
    EXPECT_NEAR(first->GOArrow->RotationZ(), 120, 1e-3) << "its arrow shows it at once";
    // Raised by hand, with no shot. One step, from bottomRight to bottomLeft, shows that the
    // reused blast still listens and does so once; a second subscription would have turned it
    // twice.
    EventManager::RaiseEvent(ETurnCompletedEvent{});
    EXPECT_EQ(first->currentDirection, Direction::bottomLeft);
}

TEST_F(LineBlast, ItsFirstDirectionIsDrawnWhenItFirstStarts) {
    Build("Sd G\n .\n");
    auto* blast = board.As<SBDirectionalLineBlast>(0, 0);
    // Seeding, drawing and seeding again with the same value foretells the number the blast will
    // draw in its first step. The seed comes after Build, so whatever building the board draws
    // does not matter, but the blast's draw must be the first one in that step.
    engine::Random::Seed(99);
    const int want = engine::Random::Int(0, 5);
    engine::Random::Seed(99);
    rig.Step();
    EXPECT_EQ(static_cast<int>(blast->currentDirection), want);
}

// The time is the number of bubbles taken divided by 40, but not less than 0.15 seconds. Ten
// bubbles take 10 / 40 = 0.25 seconds; two would take 0.05 and are raised to 0.15.
TEST_F(LineBlast, ThePlaneFliesTheLineForAtLeastFifteenHundredthsAtFortyCellsASecond) {
    const struct {
        const char* picture;
        int count;
        double seconds;
    } cases[] = {
        {"Sd0 R G B Y P G B Y P R\n . . . . . . . . . .\n", 10, 0.25},
        {"Sd0 R G . . . . . . . .\n . . . . . . . . . .\n", 2, 0.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Both cases count the blast's sound and expect one, so the record has to be emptied
        // before each.
        SoundPlayer::ClearPlayed();
        Build(c.picture);
        auto* blast = board.As<SBDirectionalLineBlast>(0, 0);
        // The landing frame is worked out before the shot is fired, as later frame numbers are
        // measured from it.
        const uint64_t landing = rig.Frame() + static_cast<uint64_t>(FlightFrames(1, 0));
        Fire(ColorBubbleType::Yellow, 0, 0, 1, 0);
        rig.Step(FlightFrames(1, 0));
        ASSERT_EQ(rig.Frame(), landing);
        EXPECT_EQ(blast->count, c.count);
        EXPECT_TRUE(rig.HasLog(engine::LogLevel::Info, "Shooting directional blast"));
        EXPECT_EQ(Played("DirectionalBlast"), 1);
        EXPECT_FALSE(blast->GOArrow->ActiveSelf());
        EXPECT_TRUE(blast->GOPlane->ActiveSelf());
        EXPECT_EQ(level().GetTile(0, 0), nullptr) << "its cell is free as it goes off";
        const uint64_t ends = After(landing, c.seconds);
        // Stops one frame before the flight ends, so that the single step further down pins the
        // end to an exact frame: still active before it, gone after it.
        rig.Step(static_cast<int>(ends - landing) - 1);
        EXPECT_TRUE(blast->GetGameObject()->ActiveSelf()) << "still flying";
        // Copied while the blast is still out, because the next step returns it to its pool and
        // the plane's position is compared afterwards.
        const engine::Vec3 end = blast->lastLocation;
        rig.Step();
        EXPECT_FALSE(blast->GetGameObject()->ActiveSelf()) << "back in its pool as the plane arrives";
        EXPECT_EQ(blast->GOPlane->Position(), end);
        Quiet();
    }
}

// The turn event must come in an earlier frame than the one in which the blast leaves the board.
// Were the turn held until the plane arrived, the strict comparison below would fail.
TEST_F(LineBlast, TheTurnDoesNotWaitForThePlane) {
    Build("Sd3 R G\n . .\n");
    EventLog events(rig);
    auto* blast = board.As<SBDirectionalLineBlast>(0, 0);
    Fire(ColorBubbleType::Yellow, 0, 0, 1, 0);
    Departures d({blast});
    Watch(d);
    ASSERT_EQ(events.Count("turn"), 1);
    EXPECT_LT(events.Frames("turn")[0], d.frames[0]);
    EXPECT_EQ(Print(), ". R G\n . .\n") << "left of the blast there is nothing; the shot goes";
}

TEST_F(LineBlast, ItsFlightFreesNoCellAnotherBubbleTookAndStopsWhenTheBlastGoesBack) {
    Build("Sd0 R G B Y P G B Y P R\n . . . . . . . . . .\n");
    auto* blast = board.As<SBDirectionalLineBlast>(0, 0);
    Fire(ColorBubbleType::Yellow, 0, 0, 1, 0);
    rig.Step(FlightFrames(1, 0));
    // A winged bubble could land in the freed cell during the flight.
    auto* lodger = board.factory->CreateBubbleWithColor(ColorBubbleType::Green)->GetComponent<Bubble>();
    // Takes the place of the blast, whose cell was freed when the shot landed. The flight over ten
    // bubbles lasts 0.25 seconds, so 0.3 goes past its end. If that end cleared cell (0, 0)
    // without looking at who is in it, the lodger would be lost from the grid.
    level().Tiles[0][0] = lodger;
    lodger->Row = 0;
    lodger->Column = 0;
    rig.StepSeconds(0.3);
    EXPECT_FALSE(blast->GetGameObject()->ActiveSelf());
    EXPECT_EQ(level().GetTile(0, 0), lodger);
    Quiet();

    // Back in its pool mid-flight: the old flight never reaches its next use.
    Build("Sd0 R G B Y P G B Y P R\n . . . . . . . . . .\n");
    blast = board.As<SBDirectionalLineBlast>(0, 0);
    Fire(ColorBubbleType::Yellow, 0, 0, 1, 0);
    // Three frames past the landing the plane is under way, well short of its 0.25 seconds.
    rig.Step(FlightFrames(1, 0) + 3);
    ObjectPool* pool = blast->GetGameObject()->GetComponent<PooledObject>()->Pool.Get();
    pool->ReturnObject(blast->GetGameObject());
    ASSERT_EQ(pool->GetObject(), blast->GetGameObject());
    // The second use gets another cell, (1, 1), with Row, Column and position to match, so that
    // anything the old flight still did to the blast or to its cell would show.
    level().Tiles[1][1] = blast;
    blast->Row = 1;
    blast->Column = 1;
    blast->GetGameObject()->SetPosition(CellCentre(1, 1));
    rig.StepSeconds(0.3);  // past the old flight's end
    // Had the old flight kept running, its end would have put the reused blast back in the pool.
    // The arrow must be showing again, and the plane hidden and back at its local origin, ready
    // for a new flight.
    EXPECT_TRUE(blast->GetGameObject()->ActiveSelf());
    EXPECT_EQ(level().GetTile(1, 1), blast);
    EXPECT_TRUE(blast->GOArrow->ActiveSelf());
    EXPECT_FALSE(blast->GOPlane->ActiveSelf());
    EXPECT_EQ(blast->GOPlane->LocalPosition(), (engine::Vec3{0, 0, 0}));
}

TEST_F(LineBlast, AnEmptyLineInAChainStartsItsPassThroughItsOwnRaise) {
    // The shot at (2, 1) sets off the bomb; the blast at (1, 2) is the bomb's fourth target and
    // points down-right into nothing, while the shot, fifth, is still to go.
    Build(R"(
G B Y P G
 R Sb Sd1 Y
. . . . .
)");
    // The line of the blast is empty: from the odd row 1, down-right leads to (2, 3), which holds
    // nothing, and nothing lies below. It must not complete the turn by itself while the shot is
    // still waiting to go.
    EventLog events(rig);
    Bubble* shot = Fire(ColorBubbleType::Green, 1, 1, 2, 1);
    Departures d({shot});
    Watch(d);
    EXPECT_EQ(events.Count("turn"), 1);
    // Stops the test here if there is no event, as the next line reads the first element.
    ASSERT_EQ(events.Frames("turn").size(), 1u);
    EXPECT_GT(events.Frames("turn")[0], d.frames[0]) << "the turn waits for the bomb's last target";
    EXPECT_EQ(rig.CountLogs("Danger: Turn completed twice"), 0);
    // The count is back at 0 once the chain is over, so nothing carries over into a next turn.
    EXPECT_EQ(logic->countCluster, 0);
}

}  // namespace
