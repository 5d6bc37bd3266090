// The idle hint: it shows after 5 s without a touch while a shot is possible, hides on a touch,
// and never starts while the player cannot shoot (a popup open, the input locked, no game, no
// shots). And the notice that pops in each time it is shown.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Image.h"
#include "game/board/GameLogic.h"
#include "game/frame/Popup.h"
#include "game/play/AlmostThere.h"
#include "game/play/GameScreen.h"
#include "game/play/IdleStateAnimation.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/Shooter.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;

// Builds a small scene by hand and moves its time forward with rig.StepSeconds, reading the hint's
// state between steps. The fixture wires one screen, launcher, shooter and game logic so that a
// shot is possible, then hangs the hint's pivot, hand and ring below an object of their own. The
// idle tests change one input, step past or short of the 5 s limit, and look at playingSequence,
// the group's alpha and the pivot's angle. The notice test uses none of this: it has its own rig
// and starts each showing by switching its root on.
class IdleHintTest : public ::testing::Test {
protected:
    IdleHintTest() {
        engine::PrefsStore::Install(nullptr);
        engine::World& world = rig.World();
        engine::GameObject* level = world.CreateObject("Level");
        logic = level->AddComponent<GameLogic>();
        launcher = level->AddComponent<PlayerBubbles>();
        shooter = level->AddComponent<Shooter>();
        // A screen that is not the scene's own: it answers CanPlayerShoot from what is wired here.
        screen = world.CreateObject("Screen")->AddComponent<GameScreen>();
        // These four lines are the baseline in which a shot is possible. The blocking test takes
        // its conditions away one at a time and puts them back after each case.
        screen->GameLogic = logic;
        screen->PlayerBubbles = launcher;
        launcher->NumBubblesLeft = 10;
        logic->GameStarted = true;

        engine::GameObject* hint = world.CreateObject("IdleHint");
        hint->AddComponent<engine::ui::CanvasGroup>();
        pivot = world.CreateObject("Pivot", hint);
        hand = world.CreateObject("Hand", pivot);
        ring = world.CreateObject("Ring", hand)->AddComponent<engine::ui::Image>();
        idle = hint->AddComponent<IdleStateAnimation>();
        // The component is added first and wired afterwards. That works here because no frame is
        // stepped until the test body runs.
        idle->GORotationPlaceholder = pivot;
        idle->GOHand = hand;
        idle->touchRing = ring;
        idle->shooter = shooter;
        idle->gameScreen = screen;
        group = hint->GetComponent<engine::ui::CanvasGroup>();
    }

    testing_support::TestRig rig;
    GameLogic* logic = nullptr;
    PlayerBubbles* launcher = nullptr;
    Shooter* shooter = nullptr;
    GameScreen* screen = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::GameObject* hand = nullptr;
    engine::ui::Image* ring = nullptr;
    IdleStateAnimation* idle = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
};

TEST_F(IdleHintTest, TheHintStartsAfterFiveIdleSecondsAndPlaysItsDrag) {
    EXPECT_EQ(group->Alpha(), 0) << "hidden from the start";
    // 4.9 s and then 5.1 s stand 0.1 s on either side of the limit, so a frame more or less does
    // not change the result.
    rig.StepSeconds(4.9);
    EXPECT_FALSE(idle->playingSequence);
    rig.StepSeconds(0.2);
    EXPECT_TRUE(idle->playingSequence);
    rig.StepSeconds(0.15);
    EXPECT_FLOAT_EQ(pivot->LocalRotationZ(), 24) << "the swing starts on the right";
    EXPECT_GT(group->Alpha(), 0);
    rig.StepSeconds(0.1 + 0.4 + 0.2 + 2.0);  // fade in, press, wait, drag
    EXPECT_NEAR(pivot->LocalRotationZ(), -24, 1e-3);
    EXPECT_NEAR(hand->LocalRotationZ(), 20, 1e-3);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    // One cycle lasts 5.6 s; then the clock, never reset, starts the next at once.
    rig.StepSeconds(5.6 - 2.85 - 0.05);
    EXPECT_TRUE(idle->playingSequence);
    rig.StepSeconds(0.1);
    EXPECT_TRUE(idle->playingSequence) << "the next cycle begins";
    // The drag left the pivot at -24, so finding it at 24 shows the swing was put back to its
    // start. The flag alone cannot tell the two cycles apart, being true in both.
    EXPECT_NEAR(pivot->LocalRotationZ(), 24, 1e-3);
}

TEST_F(IdleHintTest, ATouchFadesTheHintOutAndRestartsTheCount) {
    // One second past the limit the fade in is over, so the touch has a visible hint to remove.
    rig.StepSeconds(6);
    ASSERT_TRUE(idle->playingSequence);
    ASSERT_GT(group->Alpha(), 0.5f);
    // No frame is stepped between the raise and the next two checks: the flag and the timer must
    // change inside the event call itself.
    Shooter::TouchEvent.Raise();
    EXPECT_FALSE(idle->playingSequence);
    EXPECT_EQ(idle->idleStateTimer, 0);
    rig.StepSeconds(0.25);
    EXPECT_EQ(group->Alpha(), 0) << "faded out over 0.2 s";
    const float frozen = pivot->LocalRotationZ();
    // With the 0.25 s above this makes 4.75 s since the touch, still too early. The later 0.6 s
    // brings it to 5.35 s.
    rig.StepSeconds(4.5);
    EXPECT_FALSE(idle->playingSequence);
    EXPECT_EQ(pivot->LocalRotationZ(), frozen) << "the sequence is paused";
    rig.StepSeconds(0.6);
    EXPECT_TRUE(idle->playingSequence) << "back 5 s after the last touch";
}

TEST_F(IdleHintTest, AFingerHeldDownStopsTheClock) {
    // Only the held flag is set and no TouchEvent is raised, so it is the flag that keeps the
    // clock still, not a reset.
    shooter->isUserPressing = true;
    rig.StepSeconds(8);
    EXPECT_FALSE(idle->playingSequence);
    shooter->isUserPressing = false;
    rig.StepSeconds(5.1);
    EXPECT_TRUE(idle->playingSequence);
}

TEST_F(IdleHintTest, TheHintNeverStartsWhileNoShotIsPossible) {
    engine::GameObject* popupObject = nullptr;
    // Each entry removes one condition for shooting. The loop restores all five after every case,
    // whichever was changed, so the cases do not add up.
    const struct {
        const char* name;
        std::function<void()> block;
    } cases[] = {
        {"a popup is open",
         [&] {
             popupObject = rig.World().CreateObject("SomePopup");
             screen->CurrentPopups.push_back(popupObject->AddComponent<Popup>());
         }},
        {"the input is locked", [&] { screen->LockInput(); }},
        {"the game has not started", [&] { logic->GameStarted = false; }},
        {"no shot is left", [&] { launcher->NumBubblesLeft = 0; }},
        {"the shooter takes no input", [&] { shooter->isInputEnabled = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        // Checks that the block took effect before time is spent on it. The last case changes only
        // the shooter's own flag, which is why both conditions are read together.
        ASSERT_FALSE(screen->CanPlayerShoot() && shooter->isInputEnabled);
        rig.StepSeconds(8);
        EXPECT_FALSE(idle->playingSequence);
        EXPECT_EQ(group->Alpha(), 0);
        // Unblocked again, the count starts from where it stood: nothing was counted meanwhile.
        screen->CurrentPopups.clear();
        screen->UnlockInput();
        logic->GameStarted = true;
        launcher->NumBubblesLeft = 10;
        shooter->isInputEnabled = true;
        ASSERT_EQ(idle->idleStateTimer, 0);
    }
}

TEST(AlmostThereTest, EachShowingPopsTheNoticeInRaisesItAndPutsItBack) {
    testing_support::TestRig rig;
    engine::GameObject* root = nullptr;
    engine::GameObject* notice = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
    AlmostThere* almost = nullptr;
    {
        // As a scene builds it: the reference is set before the component wakes.
        engine::World::ConstructionScope scope(rig.World());
        root = rig.World().CreateObject("AlmostThere");
        root->SetActive(false);
        notice = rig.World().CreateObject("Canvas", root);
        notice->SetLocalPosition({0, 120, 0});
        group = notice->AddComponent<engine::ui::CanvasGroup>();
        group->SetAlpha(0);
        almost = root->AddComponent<AlmostThere>();
        almost->canvas = notice;
    }
    // The notice is already collapsed and its height of 120 recorded, although the root is
    // inactive and no frame has been stepped.
    EXPECT_EQ(notice->LocalScale(), (engine::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(almost->position, 120);
    // The second pass starts from whatever the first one left behind, so a scale, alpha or height
    // that was not put back would show up here.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        // Activation is the only trigger; the test calls no method to start the animation.
        root->SetActive(true);
        rig.StepSeconds(0.25);
        EXPECT_FLOAT_EQ(group->Alpha(), 1);
        EXPECT_NEAR(notice->LocalScale().x, 1, 1e-4);
        rig.StepSeconds(0.6);
        EXPECT_NEAR(notice->LocalPosition().y, AlmostThere::kRiseTo, 1e-3);
        // This adds 1.29 s, so each showing is over within 2.14 s of activation.
        rig.StepSeconds(0.04 + 0.6 + 0.2 + 0.45);
        EXPECT_EQ(group->Alpha(), 0);
        EXPECT_EQ(notice->LocalScale(), (engine::Vec3{0, 0, 0}));
        EXPECT_FLOAT_EQ(notice->LocalPosition().y, 120);
        // Switched off so that the next pass's SetActive(true) is a real change and starts the
        // animation again.
        root->SetActive(false);
    }
}

}  // namespace
