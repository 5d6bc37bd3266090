// The launcher queue in the real level scene: the next colour, swaps, the advance after a turn,
// the armed pre-game boosters and the in-game booster bubbles.

#include <gtest/gtest.h>

#include <set>

#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleFactory.h"
#include "game/board/ColorBubble.h"
#include "game/data/PPConstants.h"
#include "game/frame/EventManager.h"
#include "game/play/IGBBubble.h"
#include "tests/game/play/LevelScreenFixture.h"

namespace {

using namespace Vorrendal;
using level_screen_tests::LevelScreenFixture;
using testing_support::PictureLevel;
using C = ColorBubbleType;

// Rows alternate eleven and ten cells, the shorter ones set in by a space. The three colours cycle
// through each row, so whichever rows a draw looks at, red, green and blue are all on offer.
constexpr const char* kThreeColours = R"(
R G B R G B R G B R G
 G B R G B R G B R G
B R G B R G B R G B R
 R G B R G B R G B R
)";

class Queue : public LevelScreenFixture {
protected:
    // The bubble comes straight from the scene's factory and sits in no slot and no board cell.
    // The caller has to put it in a slot before the queue can count it.
    Bubble* Colour(C c) {
        engine::GameObject* object = screen->BubbleFactory->CreateBubbleWithColor(c);
        return object->GetComponent<Bubble>();
    }
    static C ColourOf(const engine::Ref<Bubble>& b) { return b->colorBubble()->Type; }
    // One counted turn from aim to advance. The second wait matters because the slots are refilled
    // by the turn's end, not by the click. A failed assertion here leaves this helper alone, so
    // the calling test goes on to its own checks.
    void Shoot() {
        ASSERT_TRUE(UntilPlayable());
        Click(AimPoint(90));
        ASSERT_TRUE(UntilTurnDone());
    }
};

// Each row sets up a board, the slots and the draw history, then compares the set of colours drawn
// with the set allowed. Take the fifth row: red is queued, so green and blue are left, but green
// is in the upper row alone, and the answer has to be blue every time.
TEST_F(Queue, TheNextColourComesFromTheBoardTheQueueAndTheLowestRows) {
    const struct {
        const char* name;
        const char* picture;
        std::vector<C> queued;  // primary, secondary, tertiary
        int repeats;
        C previous;
        bool clearBoard;
        std::set<C> want;  // every draw is one of these
    } cases[] = {
        {"no visible colour gives red", kThreeColours, {}, 0, C::Green, true, {C::Red}},
        {"a third repeat avoids the colour", "R G R G R G R G R G R\n", {}, 2, C::Red, false, {C::Green}},
        {"one colour repeats anyway", "R R R R R R R R R R R\n", {}, 2, C::Red, false, {C::Red}},
        {"queued colours are avoided", "R G B R G B R G B R G\n", {C::Red, C::Green}, 0, C::Red, false, {C::Blue}},
        {"off the lowest rows, redrawn from them", "R G R G R G R G R G R\n B B B B B B B B B B\n", {C::Red}, 0,
         C::Yellow, false, {C::Blue}},
        {"an empty queue draws from every visible colour", kThreeColours, {}, 0, C::Yellow, false,
         {C::Red, C::Green, C::Blue}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level per case, because the slots and cells altered below would otherwise carry
        // over to the next one.
        OpenAndPlay({PictureLevel::Of(c.picture)});
        engine::Ref<Bubble>* slots[] = {&queue->primaryBubble, &queue->secondaryBubble, &queue->tertiaryBubble};
        // The level has already dealt its own bubbles. Slots without an entry are set to null, so
        // a dealt colour cannot count as queued and narrow the draw.
        for (size_t i = 0; i < 3; ++i) *slots[i] = i < c.queued.size() ? Colour(c.queued[i]) : nullptr;
        // Clearing the cells leaves the bubble objects in the world. The expected red therefore
        // also shows that a colour counts as visible through its cell, not through an object that
        // still exists.
        if (c.clearBoard)
            for (auto& row : level().Tiles)
                for (auto& cell : row) cell = {};
        std::set<C> seen;
        for (int draw = 0; draw < 40; ++draw) {
            // NextColor updates the counter and the previous colour itself, so both are put back
            // before each draw. Without that, the second draw of "a third repeat avoids the
            // colour" would start from green and could rightly give red.
            queue->countBubbleRepetition = c.repeats;
            queue->previousBubbleColor = c.previous;
            const C got = queue->NextColor();
            EXPECT_TRUE(c.want.count(got)) << "drew " << static_cast<int>(got);
            seen.insert(got);
        }
        // The check in the loop catches a colour that is not allowed; this one catches an allowed
        // colour that is missing. If three colours are equally likely, the chance that 40 draws
        // miss one is about 3 * (2/3)^40, less than one in a million.
        EXPECT_EQ(seen, c.want) << "every allowed colour comes up";
    }
}

// With red alone on the board and the slots emptied, every draw must be red. The counter goes 0,
// 1, 2, 3: it keeps counting past two when there is no other colour to turn to.
TEST_F(Queue, TheRepeatCounterFollowsTheDraws) {
    OpenAndPlay({PictureLevel::Of("R R R R R R R R R R R\n")});
    queue->primaryBubble = queue->secondaryBubble = queue->tertiaryBubble = nullptr;
    queue->countBubbleRepetition = 0;
    queue->previousBubbleColor = C::Green;
    queue->NextColor();
    EXPECT_EQ(queue->countBubbleRepetition, 1);
    queue->NextColor();
    queue->NextColor();
    EXPECT_EQ(queue->countBubbleRepetition, 3);
    EXPECT_EQ(queue->previousBubbleColor, C::Red);
}

TEST_F(Queue, ATwoWaySwapExchangesTheFirstTwoSlots) {
    OpenAndPlay({PictureLevel::Of(kThreeColours)});
    // These are copies of the references, taken before the press, so they go on naming the same
    // two bubbles after the slots have changed hands.
    const engine::Ref<Bubble> primary = queue->primaryBubble, secondary = queue->secondaryBubble;
    queue->btnSwapBubblesPressed();
    EXPECT_TRUE(queue->swappingBubbles);
    EXPECT_EQ(queue->currentBubble, secondary) << "the secondary is what flies at once";
    // If this second call were accepted, the two exchanges would cancel out and the slot checks
    // after the move would find the old order.
    queue->SwapBubbles();  // refused while the move runs
    rig.StepSeconds(0.25);
    EXPECT_FALSE(queue->swappingBubbles);
    EXPECT_EQ(queue->primaryBubble, secondary);
    EXPECT_EQ(queue->secondaryBubble, primary);
    // The slots alone do not prove the swap: the new primary must also stand at the launcher in
    // full size, while the bubble now waiting is shrunk to 0.85.
    EXPECT_NEAR(secondary->GetGameObject()->Position().x, Launcher().x, 1e-3f);
    EXPECT_NEAR(secondary->GetGameObject()->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(primary->GetGameObject()->LocalScale().x, 0.85f, 1e-3f);
}

TEST_F(Queue, SwapsAreRefusedWhenBusyOrIncomplete) {
    const struct {
        const char* name;
        void (*set)(PlayerBubbles&);
    } cases[] = {
        {"a booster is loaded", [](PlayerBubbles& q) { q.IsIGBActive = true; }},
        {"the bonus plays", [](PlayerBubbles& q) { q.isPlayingEndGameSequence = true; }},
        {"no secondary bubble", [](PlayerBubbles& q) { q.secondaryBubble = nullptr; }},
        {"a new bubble is arriving", [](PlayerBubbles& q) { q.spawningNextBubbles = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAndPlay({PictureLevel::Of(kThreeColours)});
        // The state is set after the level has opened, since opening sets up the queue anew. The
        // references below are taken after it, so they record what the refused swap has to leave
        // alone.
        c.set(*queue);
        const engine::Ref<Bubble> primary = queue->primaryBubble, current = queue->currentBubble;
        queue->SwapBubbles();
        // Long enough for an accepted swap to finish, so one that changes the slots late would be
        // noticed too.
        rig.StepSeconds(0.25);
        EXPECT_EQ(queue->primaryBubble, primary);
        EXPECT_EQ(queue->currentBubble, current);
    }
    // A press in progress refuses the swap button.
    OpenAndPlay({PictureLevel::Of(kThreeColours)});
    shooter->isUserPressing = true;
    // The cases above call SwapBubbles directly. A press in progress is tested through the
    // button's handler, which is the way a player's tap comes in.
    queue->btnSwapBubblesPressed();
    EXPECT_FALSE(queue->swappingBubbles);
}

// With slots p, s, t, three shots left give s, t, p. With two left the third slot stays out of it
// and the result is s, p, t. In both cases s becomes the bubble to fire.
TEST_F(Queue, SuperSwapRotatesThreeSlotsWithThreeShotsLeftAndTwoOtherwise) {
    const struct {
        int shots;
        bool rotates;
    } cases[] = {{3, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shots);
        // The booster is read while the level opens and its key goes back to 0, so it has to be
        // armed again for each case and before OpenAndPlay.
        engine::PrefsStore::Current().SetInt(PPConstants::PGBSuperSwapStateInt, 1);
        OpenAndPlay({PictureLevel::Of(kThreeColours)});
        ASSERT_EQ(queue->shooterBubbleCount, 3);
        ASSERT_TRUE(queue->tertiaryBubble);
        // Lowered after the opening has dealt three bubbles, so the case with two shots still has
        // a filled third slot that the swap must leave untouched.
        queue->NumBubblesLeft = c.shots;
        const engine::Ref<Bubble> p = queue->primaryBubble, s = queue->secondaryBubble, t = queue->tertiaryBubble;
        queue->SwapBubbles();
        rig.StepSeconds(0.25);
        EXPECT_EQ(queue->primaryBubble, s);
        EXPECT_EQ(queue->currentBubble, s);
        EXPECT_EQ(queue->secondaryBubble, c.rotates ? t : p);
        EXPECT_EQ(queue->tertiaryBubble, c.rotates ? p : t);
    }
}

// After a shot the waiting bubbles move up one place and the last slot is refilled only if a shot
// remains for it. Two slots with one shot left keep just the primary; three slots with two left
// keep primary and secondary and leave the third empty.
TEST_F(Queue, TheAdvanceFillsTheSlotsByTheShotsLeft) {
    const struct {
        const char* name;
        bool superSwap;
        int leftAfterShot;
        bool newSecondary;  // else the old secondary's place is taken by the old tertiary, or nothing
        bool tertiary;
    } cases[] = {
        {"two slots, one left", false, 1, false, false},
        {"two slots, two left", false, 2, true, false},
        {"two slots, many left", false, 9, true, false},
        {"three slots, two left", true, 2, false, false},
        {"three slots, many left", true, 9, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.superSwap) engine::PrefsStore::Current().SetInt(PPConstants::PGBSuperSwapStateInt, 1);
        OpenAndPlay({PictureLevel::Of(kThreeColours)});
        // One more than the case names, because Shoot spends one: for "two slots, one left" the
        // count goes from 2 to 1.
        queue->NumBubblesLeft = c.leftAfterShot + 1;
        const engine::Ref<Bubble> secondary = queue->secondaryBubble, tertiary = queue->tertiaryBubble;
        Shoot();
        EXPECT_EQ(queue->NumBubblesLeft, c.leftAfterShot);
        EXPECT_EQ(queue->primaryBubble, secondary);
        EXPECT_EQ(queue->currentBubble, secondary);
        // With three slots the old tertiary moves into second place, so newSecondary is not looked
        // at for those rows.
        if (c.superSwap) {
            EXPECT_EQ(queue->secondaryBubble, tertiary);
            EXPECT_EQ(static_cast<bool>(queue->tertiaryBubble), c.tertiary);
        } else if (c.newSecondary) {
            ASSERT_TRUE(queue->secondaryBubble);
            // The old secondary is the primary by now. Finding it here as well would mean one
            // bubble held by two slots.
            EXPECT_NE(queue->secondaryBubble, secondary);
            EXPECT_NEAR(queue->secondaryBubble->GetGameObject()->LocalScale().x, 0.85f, 1e-3f);
        } else {
            EXPECT_FALSE(queue->secondaryBubble);
        }
    }
}

TEST_F(Queue, ArmedPreGameBoostersServeOneAttempt) {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    store.SetInt(PPConstants::PGBExtraBubblesStateInt, 1);
    store.SetInt(PPConstants::PGBSuperSwapStateInt, 1);
    store.SetInt(PPConstants::PGBChargeFillStateInt, 1);
    // The picture grants 12 shots and the armed extra bubbles add 5, which gives the 17 expected
    // below.
    OpenAndPlay({PictureLevel::Of(kThreeColours, 12)});
    EXPECT_EQ(queue->NumBubblesLeft, 17);
    EXPECT_EQ(queue->BubblesLeftText(), "17");
    EXPECT_EQ(queue->shooterBubbleCount, 3);
    EXPECT_TRUE(queue->isSuperSwapActive);
    EXPECT_TRUE(queue->isChargeShotPGBEnabled);
    EXPECT_FALSE(queue->shouldEquipChargedShot) << "no charged shot to load yet: the flag does not stay set";
    // The fallback of -1 tells a key that was written back to 0 from one that is absent.
    for (const char* key : {PPConstants::PGBExtraBubblesStateInt, PPConstants::PGBSuperSwapStateInt,
                            PPConstants::PGBChargeFillStateInt})
        EXPECT_EQ(store.GetInt(key, -1), 0) << key;

    // Nothing is armed again, so this second opening shows that the first one used the boosters
    // up: 12 shots, two slots and no third bubble.
    OpenAndPlay({PictureLevel::Of(kThreeColours, 12)});
    EXPECT_EQ(queue->NumBubblesLeft, 12);
    EXPECT_EQ(queue->shooterBubbleCount, 2);
    EXPECT_FALSE(queue->tertiaryBubble);
}

TEST_F(Queue, ABoosterLoadsCancelsAndIsUsedWithoutCountingAShot) {
    OpenAndPlay({PictureLevel::Of(kThreeColours)});
    const engine::Ref<Bubble> primary = queue->primaryBubble, secondary = queue->secondaryBubble;
    // Every booster in this test is armed by the same two steps in the same order, so a first load
    // and a replacement differ only in what was loaded before.
    auto arm = [&](IGBBubbleType type) {
        EventManager::RaiseEvent(EIGBStatusEvent(EnumIGBEventType::activated, type));
        screen->ApplyBooster(type);
    };
    arm(IGBBubbleType::ColorBomb);
    EXPECT_TRUE(queue->IsIGBActive);
    EXPECT_EQ(queue->inGameBoosterType, IGBBubbleType::ColorBomb);
    // The loaded booster hides the two queued bubbles and shuts the switch button, but they keep
    // their slots. That is what lets a cancel bring back the same primary.
    EXPECT_FALSE(primary->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(secondary->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(queue->buttonSwitch->Interactable());
    auto* booster = queue->currentBubble->GetGameObject()->GetComponent<IGBBubble>();
    ASSERT_NE(booster, nullptr);
    EXPECT_EQ(booster->Type, IGBBubbleType::ColorBomb);
    // Loaded: its spawn clip, with idle queued behind it.
    ASSERT_TRUE(booster->animator);
    const auto* playing = booster->animator->Current(0);
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->clip, booster->spawn.name);
    // Steps just past the spawn clip's own length. The current track is then asked for again,
    // since the entry read earlier belonged to the finished clip.
    rig.StepSeconds(booster->spawn.duration + 0.05);
    ASSERT_NE(booster->animator->Current(0), nullptr);
    EXPECT_EQ(booster->animator->Current(0)->clip, booster->idle.name);
    EXPECT_TRUE(booster->animator->Current(0)->loop);

    // Another booster replaces the loaded one: the old one goes back to its pool and its cancel
    // is handled first, which reactivates the queue and empties the loaded type.
    const engine::Ref<engine::GameObject> first = booster->GetGameObject();
    arm(IGBBubbleType::RainbowBubble);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(primary->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(queue->inGameBoosterType);
    EXPECT_TRUE(queue->IsIGBActive);
    EXPECT_EQ(queue->currentBubble->GetGameObject()->GetComponent<IGBBubble>()->Type, IGBBubbleType::RainbowBubble);

    // The cancel is raised as an event alone, with no call on the queue, so its handler has to
    // restore the current bubble, both queued bubbles and the button.
    EventManager::RaiseEvent(EIGBStatusEvent(EnumIGBEventType::cancelled, IGBBubbleType::RainbowBubble));
    EXPECT_FALSE(queue->IsIGBActive);
    EXPECT_FALSE(queue->inGameBoosterType);
    EXPECT_EQ(queue->currentBubble, primary);
    EXPECT_TRUE(primary->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(secondary->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(queue->buttonSwitch->Interactable());

    // Used: fired at the board, not counted, and the queue comes back afterwards.
    arm(IGBBubbleType::ColorBomb);
    const int shots = queue->NumBubblesLeft;
    ASSERT_TRUE(UntilPlayable());
    // Shoot is not used here because the shot count has to be read between the click and the end
    // of the turn.
    Click(AimPoint(90));
    EXPECT_EQ(queue->NumBubblesLeft, shots);
    ASSERT_TRUE(UntilTurnDone());
    EXPECT_FALSE(queue->IsIGBActive);
    EXPECT_FALSE(queue->inGameBoosterType);
    EXPECT_EQ(queue->currentBubble, queue->primaryBubble);
    EXPECT_TRUE(queue->primaryBubble->GetGameObject()->ActiveSelf());
}

}  // namespace
