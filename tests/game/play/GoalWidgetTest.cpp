/*
 * Drives the counting goal widgets and the row that creates them through the real event bus. The
 * first tests run one script over a table of widget kinds: make a widget, step the rig so that it
 * listens, raise events, then read back its count, text, tick image and sounds. The later ones
 * feed a list of goals to the row and look at the objects it made from a registered template. The
 * event bus and the list of played sounds are reached statically, not through the rig, so the
 * sound tests clear that list before they count.
 */
#include "game/play/LevelGoalWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/frame/EventManager.h"
#include "game/frame/SoundPlayer.h"
#include "game/play/LevelGoal.h"
#include "game/play/LevelGoalsWidget.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using testing_support::TestRig;

// Counts entries by exact name and full volume, so the same sound played more quietly would not be
// found. The list holds everything played since the last ClearPlayed.
int ReachedGoalSounds() {
    const auto& played = SoundPlayer::Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [](const SoundPlayer::PlayedSound& s) {
        return s.name == "ReachedGoal" && s.volume == 1.0f;
    }));
}

// One member of the counting family: how to make it with a count, raise its own event, raise an
// event of another kind (none for leaves), and read the count back.
struct WidgetKind {
    const char* name;
    // Returns the base pointer; `count` casts it back down, so a widget may only be handed to the
    // `count` of the same entry.
    std::function<LevelGoalWidget*(engine::GameObject*, int32_t)> make;
    std::function<void(int32_t)> raise;
    // May be empty, and calling an empty std::function throws, so callers test it first.
    std::function<void()> raiseOther;
    std::function<int32_t(LevelGoalWidget*)> count;
};

// The initial count passed to `make` is the amount still wanted. For collectables, the other kind
// is the value 7 cast to the enum, which only has to differ from Recipe.
std::vector<WidgetKind> Kinds() {
    return {
        {"bubbles",
         [](engine::GameObject* o, int32_t n) {
             auto* w = o->AddComponent<CollectBubblesGoalWidget>();
             w->Initialize(ColorBubbleType::Blue, n);
             return w;
         },
         [](int32_t n) { EventManager::RaiseEvent(BubblesCollectedEvent(ColorBubbleType::Blue, n)); },
         [] { EventManager::RaiseEvent(BubblesCollectedEvent(ColorBubbleType::Red, 1)); },
         [](LevelGoalWidget* w) { return static_cast<CollectBubblesGoalWidget*>(w)->numBubbles; }},
        {"collectables",
         [](engine::GameObject* o, int32_t n) {
             auto* w = o->AddComponent<CollectCollectablesGoalWidget>();
             w->Initialize(CollectableBubbleType::Recipe, n);
             return w;
         },
         [](int32_t n) { EventManager::RaiseEvent(CollectablesCollectedEvent(CollectableBubbleType::Recipe, n)); },
         [] { EventManager::RaiseEvent(CollectablesCollectedEvent(static_cast<CollectableBubbleType>(7), 1)); },
         [](LevelGoalWidget* w) { return static_cast<CollectCollectablesGoalWidget*>(w)->numBubbles; }},
        {"leaves",
         [](engine::GameObject* o, int32_t n) {
             auto* w = o->AddComponent<CollectLeavesGoalWidget>();
             w->Initialize(n);
             return w;
         },
         [](int32_t n) { EventManager::RaiseEvent(LeavesCollectedEvent{n}); }, nullptr,
         [](LevelGoalWidget* w) { return static_cast<CollectLeavesGoalWidget*>(w)->numLeaves; }},
    };
}

// Traces one count through 3, 3, 1, 0 and 0: an early event is ignored, 2 are taken off, 5 more
// overshoot, and a last event arrives after the goal is met.
TEST(GoalWidget, CountsDownToZeroTicksOffAndPlaysItsSoundOnce) {
    for (const WidgetKind& kind : Kinds()) {
        TestRig rig;
        SoundPlayer::ClearPlayed();
        LevelGoalWidget* widget = kind.make(rig.World().CreateObject("Goal"), 3);
        EXPECT_FALSE(widget->TickImage.enabled) << kind.name;
        kind.raise(1);  // not started yet: not listening
        EXPECT_EQ(kind.count(widget), 3) << kind.name;
        // The first step starts the widget, and only from then on do events reach it.
        rig.Step();

        kind.raise(2);
        EXPECT_EQ(kind.count(widget), 1) << kind.name;
        EXPECT_EQ(widget->Text, "1") << kind.name;
        if (kind.raiseOther) {
            kind.raiseOther();
            EXPECT_EQ(kind.count(widget), 1) << kind.name << ": another kind changes nothing";
        }
        EXPECT_FALSE(widget->TickImage.enabled) << kind.name;
        EXPECT_EQ(ReachedGoalSounds(), 0) << kind.name;

        // One is left, so plain subtraction would give -4; the count has to stop at 0 and still
        // tick off.
        kind.raise(5);  // past the goal: shows 0, never below
        EXPECT_EQ(kind.count(widget), 0) << kind.name;
        EXPECT_EQ(widget->Text, "0") << kind.name;
        EXPECT_TRUE(widget->TickImage.enabled) << kind.name;
        EXPECT_EQ(ReachedGoalSounds(), 1) << kind.name;

        kind.raise(1);
        EXPECT_EQ(widget->Text, "0") << kind.name;
        EXPECT_EQ(ReachedGoalSounds(), 1) << kind.name << ": the sound plays only the first time";
    }
}

// The count is 1, so a single event would finish the goal and play the sound if the widget were
// still subscribed. The sound is the evidence because the widget itself can no longer be read.
TEST(GoalWidget, ADestroyedWidgetStopsListening) {
    for (const WidgetKind& kind : Kinds()) {
        TestRig rig;
        SoundPlayer::ClearPlayed();
        engine::GameObject* object = rig.World().CreateObject("Goal");
        kind.make(object, 1);
        // Without this step the widget would never have begun listening, and the test would pass
        // without proving that destruction unsubscribes it.
        rig.Step();
        rig.World().Destroy(object);
        rig.Step();
        kind.raise(1);
        EXPECT_EQ(ReachedGoalSounds(), 0) << kind.name;
    }
}

// ---- The row of goal widgets ----

constexpr const char* kCollectTemplate = "Tests/CollectGoalWidget";

engine::GameObject* BuildCollectWidget() {
    engine::GameObject* root = engine::World::Current().CreateObject("CollectGoal");
    // A placement away from the origin lets the row test tell a kept position from a reset one.
    root->SetLocalPosition({2, 3, 0});
    root->AddComponent<CollectCollectablesGoalWidget>();
    return root;
}

// Leaves the collectable type at its default, which the tests below expect to be Recipe.
std::shared_ptr<CollectCollectablesGoal> CollectGoal(int32_t amount) {
    auto goal = std::make_shared<CollectCollectablesGoal>();
    goal->Amount = amount;
    return goal;
}

// Two of the four goals are collect goals, placed between others, so the result must be two
// widgets in goal order with the texts 7 and 2.
TEST(LevelGoalsWidget, MakesOneWidgetPerCollectGoalUnderItselfAndResetDestroysThem) {
    TestRig rig;
    engine::Templates::Register(kCollectTemplate, BuildCollectWidget);
    auto* row = rig.World().CreateObject("Goals")->AddComponent<LevelGoalsWidget>();
    row->CollectCollectablesGoalPrefab = engine::Templates::Load(kCollectTemplate);
    row->CollectableSprites = {"RecipeSprite"};

    row->Initialize({std::make_shared<ClearBubblesGoal>(), CollectGoal(7), std::make_shared<BirdEscapeGoal>(),
                     CollectGoal(2)},
                    {});
    ASSERT_EQ(row->goalWidgets.size(), 2u);
    const char* texts[] = {"7", "2"};
    for (size_t i = 0; i < 2; ++i) {
        engine::GameObject* made = row->goalWidgets[i].Get();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Parent(), row->GetGameObject());
        EXPECT_EQ(made->LocalPosition().x, 2);  // its own placement is kept
        auto* widget = made->GetComponent<LevelGoalWidget>();
        EXPECT_EQ(widget->Image.sprite, "RecipeSprite");
        EXPECT_EQ(widget->Text, texts[i]);
    }

    // Copies the references first, since Reset empties the row's own list; the copies then show
    // that the objects themselves are gone after the next step.
    const std::vector<engine::Ref<engine::GameObject>> made = row->goalWidgets;
    row->Reset();
    EXPECT_TRUE(row->goalWidgets.empty());
    rig.Step();
    for (const auto& m : made) EXPECT_TRUE(m.IsEmpty());
}

// CollectableSprites stays unset here, so the lookup for the goal's kind finds nothing; the widget
// must still count.
TEST(LevelGoalsWidget, AMissingSpriteIsLoggedAndTheWidgetStillMade) {
    TestRig rig;
    engine::Templates::Register(kCollectTemplate, BuildCollectWidget);
    auto* row = rig.World().CreateObject("Goals")->AddComponent<LevelGoalsWidget>();
    row->CollectCollectablesGoalPrefab = engine::Templates::Load(kCollectTemplate);
    row->Initialize({CollectGoal(4)}, {});
    ASSERT_EQ(row->goalWidgets.size(), 1u);
    EXPECT_EQ(row->goalWidgets[0]->GetComponent<LevelGoalWidget>()->Text, "4");
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "Goals: no collectable sprite for Recipe"));
}

}  // namespace
