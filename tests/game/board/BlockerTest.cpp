// Iron, webs and chameleons on the board: what matches, what holds a group up, what changes
// colour after a turn.

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/board/BlockerBubble.h"
#include "game/board/BlockerChameleonBubble.h"
#include "game/board/LevelInfo.h"
#include "game/board/PooledObject.h"
#include "game/play/Bird.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

// Boards are text rows, and a shot is given by the cell it hits and the cell it comes to rest in.
// Quiet runs after the shot and before the asserts, so these read a finished turn.
class Blocker : public TurnFixture {
protected:
    // A shot that pops nothing, completing a turn.
    void PlainTurn(int hitRow, int hitColumn, int toRow, int toColumn) {
        Fire(ColorBubbleType::Yellow, hitRow, hitColumn, toRow, toColumn);
        Quiet();
    }
    // The sprite is read through the chameleon's own renderer member, so the bubble passed in must
    // be a chameleon; the cast result is dereferenced unchecked.
    std::string SpriteOf(Bubble* b) { return BubbleAs<BlockerChameleonBubble>(b)->bubbleSpriteRenderer->Sprite(); }
};

// ---- Iron ----

TEST_F(Blocker, IronNeverMatchesGoesWithExplosionsAndFallsWithItsIsland) {
    {
        SCOPED_TRACE("no match through iron");
        Build("R I R R\n . . .\n");
        // The shot at (1, 0) touches the red at (0, 0), making a group of two. Were iron to pass a
        // match on, the reds at (0, 2) and (0, 3) would join for four and the row would pop.
        Fire(ColorBubbleType::Red, 0, 0, 1, 0);
        Quiet();
        EXPECT_EQ(Print(), "R I R R\n R . .\n");
    }
    {
        SCOPED_TRACE("a bomb's blast");
        Build("G Sb I G\n . . .\n");
        Fire(ColorBubbleType::Yellow, 0, 1, 1, 1);
        Quiet();
        EXPECT_EQ(level().GetTile(0, 2), nullptr);
    }
    {
        // The shot fills (0, 2) and completes three reds in the top row. The iron at (1, 0) hung
        // from them, so it falls without having been matched.
        SCOPED_TRACE("its island");
        Build("R R . G\n I . G\n");
        EventLog events(rig);
        // Taken before the shot, because afterwards the cell no longer leads to the iron. Its
        // score can still be read once it is inactive.
        Bubble* iron = level().GetTile(1, 0);
        Fire(ColorBubbleType::Red, 0, 1, 0, 2);
        Quiet();
        EXPECT_FALSE(iron->GetGameObject()->ActiveInHierarchy());
        EXPECT_EQ(iron->score, config.ScoreDroppedSpecialBubble) << "dropped, not popped";
        ExpectTurnCompletedOnce(events);
    }
}

// ---- Webs ----

TEST_F(Blocker, AWebbedPairCutOffByABombStaysHanging) {
    // The shot at (1, 0) sets off the bomb, which takes G (0, 1), the pair's only hold.
    Build(R"(
Sb G . .
 . Rw R
. . . .
)");
    EventLog events(rig);
    Fire(ColorBubbleType::Yellow, 0, 0, 1, 0);
    Quiet();
    // The top row is empty, yet both reds are still there: the web holds its bubble in place and
    // the neighbour hangs on through it.
    EXPECT_EQ(Print(), ". . . .\n . Rw R\n. . . .\n");
    ExpectTurnCompletedOnce(events);
}

// Here the web is a cell of its own, hung from the reds. Unlike a web over a coloured bubble, it
// does not stay up once they pop. B at (1, 2) remains because G at (0, 3) still holds it.
TEST_F(Blocker, AWebCellInAFallingIslandPopsWithSticky) {
    Build("R R . G\n W . B\n");
    EventLog events(rig);
    Bubble* web = level().GetTile(1, 0);
    Fire(ColorBubbleType::Red, 0, 1, 0, 2);
    Quiet();
    EXPECT_FALSE(web->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(Played("Sticky"), 1);
    EXPECT_EQ(Print(), ". . . G\n . . B\n");
    ExpectTurnCompletedOnce(events);
}

// ---- Chameleons ----

TEST_F(Blocker, AChameleonOfALevelsOnlyColourNeverChanges) {
    Build("C R\n .\n", {ColorBubbleType::Red});
    // The event is raised by hand, which ends three turns for the listeners without a shot
    // altering the board.
    for (int turn = 0; turn < 3; ++turn) EventManager::RaiseEvent(ETurnCompletedEvent{});
    EXPECT_EQ(BubbleAs<ColorBubble>(level().GetTile(0, 0))->Type, ColorBubbleType::Red);
    EXPECT_EQ(SpriteOf(level().GetTile(0, 0)), "blocker/Chameleon/Red");
}

TEST_F(Blocker, TwoChameleonsChangeIndependentlyAfterATurn) {
    const std::vector<ColorBubbleType> colours{ColorBubbleType::Red, ColorBubbleType::Green, ColorBubbleType::Blue,
                                               ColorBubbleType::Yellow};
    Build("C G C\n . .\n", colours);
    auto* first = BubbleAs<ColorBubble>(level().GetTile(0, 0));
    auto* second = BubbleAs<ColorBubble>(level().GetTile(0, 2));
    // The lists of candidates below leave out red, so a different starting colour would make the
    // predicted draws wrong.
    ASSERT_EQ(first->Type, ColorBubbleType::Red) << "the template's colour";
    // Each draws among the level's colours other than its own, in the order they registered; the
    // first seed that sets them apart shows they draw apart.
    const std::vector<ColorBubbleType> others{ColorBubbleType::Green, ColorBubbleType::Blue, ColorBubbleType::Yellow};
    uint64_t seed = 0;
    ColorBubbleType firstWant{};
    ColorBubbleType secondWant{};
    // Equal draws would also pass if both chameleons shared one draw, so such seeds are skipped.
    do {
        engine::Random::Seed(++seed);
        firstWant = others[engine::Random::Index(others.size())];
        secondWant = others[engine::Random::Index(others.size())];
    } while (firstWant == secondWant);
    // Seeding again rewinds the source, since the loop has used up both draws. The prediction
    // holds as long as nothing in the turn draws from this source before the chameleons do.
    engine::Random::Seed(seed);
    PlainTurn(0, 1, 1, 0);
    EXPECT_EQ(first->Type, firstWant);
    EXPECT_EQ(second->Type, secondWant);
    EXPECT_EQ(SpriteOf(first), "blocker/Chameleon/" + std::string(ToString(firstWant)));
    EXPECT_EQ(SpriteOf(second), "blocker/Chameleon/" + std::string(ToString(secondWant)));
}

TEST_F(Blocker, OnABirdLevelAChameleonFirstChangesAtTheEndOfTheFirstShot) {
    goal = std::make_shared<BirdEscapeGoal>();
    Build("C G R\n . .\n", {ColorBubbleType::Red, ColorBubbleType::Green});
    auto* chameleon = BubbleAs<ColorBubble>(level().GetTile(0, 0));
    logic->GameStarted = false;
    logic->StartGame();
    ASSERT_TRUE(logic->GOBird) << "the bird's set-up is turn 1";
    // Below the top row, so the level is not won at once.
    logic->GOBird->GetComponent<Bird>()->row = 3;
    ASSERT_EQ(logic->turnNumber, 1);
    Quiet();
    // A completed turn alone is not enough: the chameleon hears this event but keeps its colour
    // while the turn number is still 1.
    EventManager::RaiseEvent(ETurnCompletedEvent{});
    EXPECT_EQ(chameleon->Type, ColorBubbleType::Red) << "still turn 1";
    PlainTurn(0, 1, 1, 1);
    EXPECT_EQ(logic->turnNumber, 2);
    EXPECT_EQ(chameleon->Type, ColorBubbleType::Green) << "the only other colour, at turn 2";

}

TEST_F(Blocker, AChameleonUsedAgainShowsTheColourItHas) {
    Build("C R\n .\n", {ColorBubbleType::Red, ColorBubbleType::Purple});
    Bubble* chameleon = level().GetTile(0, 0);
    // With red excluded as its own colour, purple is the one choice left, so no seed is needed.
    EventManager::RaiseEvent(ETurnCompletedEvent{});
    ASSERT_EQ(BubbleAs<ColorBubble>(chameleon)->Type, ColorBubbleType::Purple);
    // A replay: back in the pool and out again.
    ObjectPool* pool = chameleon->GetComponent<PooledObject>()->Pool.Get();
    pool->ReturnObject(chameleon->GetGameObject());
    // The same object must come out, or the checks below would be reading a bubble that is still
    // in the pool.
    ASSERT_EQ(pool->GetObject(), chameleon->GetGameObject());
    EXPECT_EQ(BubbleAs<ColorBubble>(chameleon)->Type, ColorBubbleType::Purple);
    // The template's sprite is the red one, so a reset to the template would show here as a
    // mismatch between look and colour.
    EXPECT_EQ(SpriteOf(chameleon), "blocker/Chameleon/Purple");
    // Out of play it hears no turn.
    pool->ReturnObject(chameleon->GetGameObject());
    // Red is now the one other colour. A chameleon still listening from the pool would turn red at
    // this event.
    EventManager::RaiseEvent(ETurnCompletedEvent{});
    EXPECT_EQ(BubbleAs<ColorBubble>(chameleon)->Type, ColorBubbleType::Purple);
}

}  // namespace
