// Bubbles that lose their hold: the flight to the collection point, the collection clip, the
// recipe's sound and the return to the pool, one second after the fall starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/CallRecording.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleFallHelper.h"
#include "game/board/ColorBubble.h"
#include "game/board/Falling.h"
#include "game/board/GameLogic.h"
#include "game/board/GameState.h"
#include "game/board/Level.h"
#include "game/board/ObjectPool.h"
#include "game/board/PooledObject.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/RecordedSounds.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using testing_support::PictureBoard;
using testing_support::RecordedSounds;
using testing_support::TestRig;

// Tests step to one frame short of this count, check that nothing has been collected, and then
// step once more, so a flight a single frame too short or too long fails on one side or the other.
constexpr int kFlightFrames = 60;  // 1.0 s

// Each test gets a fresh rig and board. Members are built in the order they are declared: the
// sounds need the rig's world, and the board comes last, once recording and sounds are in place.
// In the picture (0, 2) is the ice-covered bubble, (0, 3) the recipe and (1, 0) the winged one;
// the tests address them by these cells.
class FallTest : public ::testing::Test {
protected:
    // The fall's path uses random draws, so a fixed seed makes every run the same. The body runs
    // after the members are built, so drawing starts from this seed no matter what building the
    // board consumed.
    FallTest() { engine::Random::Seed(7); }

    // Empties the cell, as the turn resolver does, and starts the fall.
    Falling* Drop(int row, int column, bool showscore = true, float delay = 0) {
        // The pointer is fetched before the cell is emptied, since afterwards the grid no longer
        // leads to the bubble.
        Bubble* bubble = board.At(row, column);
        // Fall receives the level with this cell already empty, so a falling bubble is never still
        // stored in the grid it is leaving.
        board.level->Tiles[static_cast<size_t>(row)][static_cast<size_t>(column)].Reset();
        auto* falling = bubble->GetComponent<Falling>();
        falling->Fall(board.level.get(), showscore, delay);
        return falling;
    }

    // Works only for bubbles whose object carries a PooledObject; the component is used without a
    // null check.
    static ObjectPool* PoolOf(const Bubble* bubble) {
        return bubble->GetComponent<PooledObject>()->Pool.Get();
    }

    // The history grows by one entry for each time the clip is started, so a restart while the
    // clip is still running counts as well.
    int CollectPlays() const { return static_cast<int>(board.fallHelper->animator->History().size()); }

    // Declared before the rig and the board, so the recording is on before any animator exists and
    // ends only after they are gone.
    engine::AnimationCallRecording collectPlays;  // counted from the collection clip's history
    TestRig rig;
    RecordedSounds sounds{rig.World()};
    PictureBoard board = PictureBoard::Build(R"(
        R G Ri K
         Rf B Y
    )");
};

TEST_F(FallTest, AColourBubbleFliesDownToTheCollectionPointAndIsBackInItsPoolAfterOneSecond) {
    Bubble* bubble = board.At(0, 1);
    engine::GameObject* object = bubble->GetGameObject();
    ObjectPool* pool = PoolOf(bubble);
    // Kept as a base for a relative check, because the pool may already hold spare objects; one
    // return must add exactly one to it.
    const int idle = pool->IdleCount();
    const engine::Vec3 start = object->Position();
    ASSERT_NE(board.logic->gameState, nullptr);
    const int score = board.logic->gameState->Score;
    // No island is formed in this test, so the score is set by hand. It must reach the total when
    // the flight ends, not when it starts.
    bubble->score = 40;  // its drop score, fixed when the island formed
    Falling* falling = Drop(0, 1);
    EXPECT_FALSE(bubble->circleCollider->Enabled());
    EXPECT_TRUE(falling->IsFalling());

    rig.Step(3);
    EXPECT_LT(object->Position().y, start.y);  // the curve leaves downwards
    // 3 steps plus 60 - 4 = 56 make 59 frames: the last frame on which the bubble must still be
    // active, uncounted and uncollected.
    rig.Step(kFlightFrames - 4);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(CollectPlays(), 0);
    EXPECT_EQ(board.logic->gameState->Score, score);
    rig.Step();  // 1.0 s: the flight ends, the points count, then the bubble goes back
    EXPECT_EQ(CollectPlays(), 1);
    EXPECT_EQ(board.logic->gameState->Score, score + 40);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(pool->IdleCount(), idle + 1);
    EXPECT_FALSE(falling->IsFalling());
    // It ended at the collection point, shifted by at most the pivots' spread.
    const engine::Vec2 collection = board.fallHelper->collectionTransform();
    EXPECT_NEAR(object->Position().y, collection.y, 1e-3);
    // The landing x varies with the random draw, so only a range is checked: the tertiary pivot's
    // offset bounds it on the left, the secondary's on the right. The y has no such spread and
    // must match to a thousandth.
    EXPECT_GE(object->Position().x, collection.x + board.fallHelper->tertiaryTransform().x - 1e-3f);
    EXPECT_LE(object->Position().x, collection.x + board.fallHelper->secondaryTransform().x + 1e-3f);
    const auto& played = board.fallHelper->animator->History();
    EXPECT_EQ(played[0].clip, "Spawn");
    EXPECT_FALSE(played[0].loop);
}

TEST_F(FallTest, EveryFallerLeavesDownwardsWhereverItHangs) {
    // Many draws of the random path, from the top row and from just above the bottom line.
    Bubble* bubble = board.At(1, 1);
    engine::GameObject* object = bubble->GetGameObject();
    const float bottom = board.fallHelper->bottomLineTransform().y;
    // Two heights times twelve seeds give 24 flights. The lower start, 0.3 above the bottom line,
    // leaves little room below, so a curve that first swings up would show there.
    for (const float y : {board.At(0, 0)->GetGameObject()->Position().y, bottom + 0.3f}) {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("y " + std::to_string(y) + " seed " + std::to_string(seed));
            // Reseeding for each case lets a failure be repeated from the seed in its trace alone,
            // whatever the earlier cases drew.
            engine::Random::Seed(seed);
            object->SetPosition({0.4f, y, 0});
            auto* falling = bubble->GetComponent<Falling>();
            // DropBubble is called directly, without Fall and without emptying the cell. The same
            // bubble is used throughout, so each call also has to replace a flight that is only
            // two frames old.
            falling->DropBubble();
            rig.Step(2);
            EXPECT_LT(object->Position().y, y);
        }
    }
}

TEST_F(FallTest, ARecipeFliesAsItsAnimatedSpriteAndPlaysItsSoundAsTheFlightEnds) {
    // The recipe has two looks: the sprite it shows while hanging and a separate animated object
    // that stays inactive until the fall. Exactly one of them is on at each check, and the pool
    // must undo the swap.
    Bubble* recipe = board.At(0, 3);
    auto* falling = recipe->GetComponent<Falling>();
    ASSERT_TRUE(falling->collectable);
    engine::GameObject* anim = falling->animSprite.Get();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->ActiveSelf());
    Drop(0, 3);
    EXPECT_FALSE(falling->spriteRenderer->Enabled());
    EXPECT_TRUE(anim->ActiveSelf());

    rig.Step(kFlightFrames - 1);
    EXPECT_EQ(sounds.Count(engine::AudioEvent::Kind::Play, "CollectRecipe"), 0);
    rig.Step();
    // The whole list is compared, not just a count, so any other sound played during the fall
    // would fail here too.
    EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"CollectRecipe"}));
    EXPECT_EQ(CollectPlays(), 1);
    EXPECT_FALSE(recipe->GetGameObject()->ActiveSelf());

    // Taken out again, it looks like a bubble again.
    engine::GameObject* again = PoolOf(recipe)->GetObject();
    // The checks below say something about reuse only if the pool hands out the very object that
    // just came back, so that is asserted first.
    ASSERT_EQ(again, recipe->GetGameObject());
    EXPECT_TRUE(falling->spriteRenderer->Enabled());
    EXPECT_FALSE(anim->ActiveSelf());
    EXPECT_TRUE(recipe->circleCollider->Enabled());
}

TEST_F(FallTest, ACoveredBubbleLosesItsCoverWhenItStartsToFall) {
    auto* covered = dynamic_cast<ColorBubble*>(board.At(0, 2));
    ASSERT_NE(covered, nullptr);
    ASSERT_EQ(covered->CoverType, CoverType::Ice);
    ASSERT_EQ(covered->GetGameObject()->ChildCount(), 2);
    // The cover is the second child and is fetched before the drop, because the fall detaches it
    // and leaves one child.
    engine::GameObject* cover = covered->GetGameObject()->GetChild(1);
    // The cover belongs to a pool of its own, so its return is counted there and not in the
    // bubble's pool.
    ObjectPool* coverPool = cover->GetComponent<PooledObject>()->Pool.Get();
    const int idle = coverPool->IdleCount();
    Drop(0, 2);
    EXPECT_EQ(covered->CoverType, CoverType::None);
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_EQ(coverPool->IdleCount(), idle + 1);
    EXPECT_EQ(covered->GetGameObject()->ChildCount(), 1);
}

TEST_F(FallTest, AWingedBubbleWaitsForItsWingsInsteadOfFalling) {
    Bubble* winged = board.At(1, 0);
    ASSERT_TRUE(winged->isFlyingBubble);
    const engine::Vec3 start = winged->GetGameObject()->Position();
    // During a turn the wings wait for the turn's gate to send them.
    board.logic->currentTurnActive = true;
    Falling* falling = Drop(1, 0);
    EXPECT_FALSE(falling->IsFalling());
    EXPECT_TRUE(winged->circleCollider->Enabled());
    auto* wings = winged->GetGameObject()->GetComponentInChildren<BlockerFlyingBubble>();
    ASSERT_NE(wings, nullptr);
    // Instead of a flight, Fall leaves this flag on the wings. The collider stays on too, unlike
    // that of a bubble that really falls.
    EXPECT_TRUE(wings->shouldFlyToNewLocation);
    // 65 frames, five more than a whole flight, so a fall that started after all would have ended
    // and shown up in the checks below.
    rig.Step(kFlightFrames + 5);
    EXPECT_TRUE(winged->GetGameObject()->ActiveSelf());
    EXPECT_EQ(winged->GetGameObject()->Position(), start);
    EXPECT_EQ(CollectPlays(), 0);
}

TEST_F(FallTest, FallersOfOnePassStartTogetherAndEachRestartsTheCollectionClip) {
    // The score delay only staggers the labels: every flight starts and ends at once.
    const std::vector<std::pair<int, int>> cells{{0, 0}, {0, 1}, {1, 1}, {1, 2}};
    std::vector<engine::GameObject*> objects;
    for (size_t i = 0; i < cells.size(); ++i) {
        objects.push_back(board.At(cells[i].first, cells[i].second)->GetGameObject());
        // All four cells pass i < 6, with delays of 0, 0.14, 0.28 and 0.42 s. If the delay held
        // back the flight, the last bubble would land about 25 frames late and still be active at
        // frame 60.
        Drop(cells[i].first, cells[i].second, i < 6, static_cast<float>(i) * 0.14f);
    }
    rig.Step(kFlightFrames - 1);
    for (engine::GameObject* o : objects) EXPECT_TRUE(o->ActiveSelf());
    rig.Step();
    for (engine::GameObject* o : objects) EXPECT_FALSE(o->ActiveSelf());
    // Four bubbles land on the same frame and must give four plays: a landing may not be skipped
    // because the clip is already running.
    EXPECT_EQ(CollectPlays(), static_cast<int>(cells.size()));
}

TEST_F(FallTest, AFallerTakenBackEarlyLeavesNothingBehindForItsNextUse) {
    Bubble* bubble = board.At(0, 0);
    engine::GameObject* object = bubble->GetGameObject();
    ObjectPool* pool = PoolOf(bubble);
    Drop(0, 0);
    rig.Step(30);
    // Frame 30 is halfway. If the return did not stop the flight, it would go on moving the object
    // and end it 30 frames later, inside the 60 frames stepped below.
    pool->ReturnObject(object);  // the level is torn down mid-flight
    engine::GameObject* reused = pool->GetObject();
    ASSERT_EQ(reused, object);
    object->SetPosition({1, 1, 0});
    rig.Step(kFlightFrames);
    EXPECT_TRUE(object->ActiveSelf());
    // The comparison is exact, so even one leftover step of the old flight would move the object
    // off (1, 1) and fail.
    EXPECT_EQ(object->Position(), engine::Vec3(1, 1, 0));
    EXPECT_EQ(CollectPlays(), 0);
    EXPECT_FALSE(bubble->GetComponent<Falling>()->IsFalling());
}

// Needs no board: each template is instantiated alone and its component links are checked. A
// template without its Falling component would leave that kind of bubble hanging, so a new grid
// bubble belongs in this table.
TEST(FallTemplates, EveryGridBubbleFallsButOverlaysAndTheWebCellDoNot) {
    TestRig rig;
    struct Case {
        const char* path;
        bool falls;
    };
    const std::vector<Case> cases{
        {"Board/Bubbles/Color/Red", true},
        {"Board/Bubbles/Color/Green", true},
        {"Board/Bubbles/Color/Blue", true},
        {"Board/Bubbles/Color/Purple", true},
        {"Board/Bubbles/Color/Yellow", true},
        {"Board/Bubbles/Special/Bomb", true},
        {"Board/Bubbles/Special/HorizontalBomb", true},
        {"Board/Bubbles/Special/DirectionalLineBlast", true},
        {"Board/Bubbles/Special/FireCrackers", true},
        {"Board/Bubbles/Special/TintBomb", true},
        {"Board/Bubbles/Special/ColorBomb", true},
        {"Board/Bubbles/Blocker/IronBubble", true},
        {"Board/Bubbles/Blocker/Chameleon", true},
        {"Board/Bubbles/Collectable/Recipe", true},
        {"Board/Bubbles/Blocker/SpiderWeb", false},
        {"Board/Bubbles/Blocker/FlyingBubble", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject* object = engine::Templates::Load(c.path).Instantiate();
        ASSERT_NE(object, nullptr);
        auto* falling = object->GetComponent<Falling>();
        EXPECT_EQ(falling != nullptr, c.falls);
        // Templates that must not fall have no component to look into, so only its absence is
        // checked for them.
        if (!falling) continue;
        EXPECT_EQ(falling->bubble.Get(), object->GetComponent<Bubble>());
        EXPECT_EQ(falling->spriteRenderer.Get(), object->GetChild(0)->GetComponent<engine::SpriteRenderer>());
        // The flag must agree with the template's folder: of these paths only the recipe's
        // contains "Collectable".
        EXPECT_EQ(falling->collectable, std::string(c.path).find("Collectable") != std::string::npos);
    }
}

// The flights read the anchors once for a whole fall; a pivot that moves or is swapped for
// another object between two fallers must still be seen by the second.
TEST_F(FallTest, TheFlightAnchorsFollowEveryMoveOfAPivotOrItsParentAndEverySwappedPivot) {
    BubbleFallHelper* helper = board.fallHelper;
    engine::GameObject* root = helper->GetGameObject();
    helper->primaryPivot->SetLocalPosition({1, 2, 0});
    // Held as a copy, so it keeps the old value while the pivot moves and can serve as the base
    // for the next check.
    const engine::Vec2 first = helper->flightAnchors().primary;
    EXPECT_EQ(first, helper->primaryTransform());
    helper->primaryPivot->SetLocalPosition({3, 4, 0});
    // The local x goes from 1 to 3, so the anchor must shift by exactly 2. An answer kept from the
    // first read would still give the old x.
    EXPECT_FLOAT_EQ(helper->flightAnchors().primary.x, first.x + 2);
    EXPECT_EQ(helper->flightAnchors().primary, helper->primaryTransform());
    // Here only the parent moves and the pivot's own local position stays the same, so watching
    // the pivots alone would miss the change.
    root->SetPosition(root->Position() + engine::Vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(helper->flightAnchors().primary.x, helper->primaryTransform().x);
    EXPECT_FLOAT_EQ(helper->flightAnchors().minX, helper->minX());

    engine::GameObject* other = rig.World().CreateObject("OtherLine");
    other->SetPosition({0, -42, 0});
    // Read after the new object has been placed, so that the placing itself is not counted. The
    // swap then leaves the counter unchanged, which shows that the counter alone cannot tell when
    // the anchors are out of date.
    const uint64_t edits = engine::GameObject::TransformEdits();
    helper->bottomLinePivot = other;
    EXPECT_EQ(engine::GameObject::TransformEdits(), edits);  // a new object is no move...
    EXPECT_FLOAT_EQ(helper->flightAnchors().bottomLine.y, -42);  // ...and still seen
    rig.World().Destroy(other);
    rig.Step();
    EXPECT_EQ(helper->flightAnchors().bottomLine, engine::Vec2());  // a pivot gone reads as the origin
}

}  // namespace
