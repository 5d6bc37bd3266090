// The HUD's goal display on the level scene: the mode's icon in the top bar beside the score, and
// a counter whose drawn text is what is left after pops, collects and the bird's moves.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/json/Json.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/GameState.h"
#include "game/play/Bird.h"
#include "game/play/GoalCounts.h"
#include "game/play/HUDGoals.h"
#include "game/play/ScoreWidget.h"
#include "tests/game/play/LevelScreenFixture.h"

namespace {

using namespace Vorrendal;
using level_screen_tests::kMixedRows;
using level_screen_tests::LevelScreenFixture;
using testing_support::PictureLevel;

// A bird that starts four rows down, so that it has somewhere to go.
constexpr const char* kBirdOnRowFour = "Tests/BirdOnRowFour";
ENGINE_REGISTER_TEMPLATE(kBirdOnRowFour, [] {
    engine::GameObject* object = engine::World::Current().CreateObject("Bird");
    object->AddComponent<Bird>()->row = 4;
    return object;
});

// Red hangs under green; a red shot straight up pops the reds, and the two recipes hanging from
// them fall into the collection. The third recipe, in the top row, stays.
constexpr const char* kRecipesUnderRed = R"(
G G G G G G G G G G G
 R R R R R R R R R R
G . . . . . . . . . G
)";
const std::vector<std::pair<int, int>> kRecipeCells = {{0, 8}, {2, 0}, {2, 10}};

enum class Mode { Clear, Timer, Collect, Bird };

class GoalDisplay : public LevelScreenFixture {
protected:
    // Opens level 1 in `mode` and plays it.
    void OpenIn(Mode mode) {
        PictureLevel level = PictureLevel::Of(mode == Mode::Collect ? kRecipesUnderRed : kMixedRows);
        if (mode == Mode::Timer) level.timerSpeed = 5;
        if (mode == Mode::Collect) {
            level.colours = {ColorBubbleType::Red, ColorBubbleType::Green};
            level.startingPair = std::pair{ColorBubbleType::Red, ColorBubbleType::Red};
        }
        engine::Json chapter = testing_support::PictureChapterJson({level});
        engine::Json& record = chapter["chapter1"]["levels"][0];
        if (mode == Mode::Collect) {
            for (const auto& [r, c] : kRecipeCells)
                record["Tiles"][r]["Tiles"][c] = engine::Json{{"kind", "CollectableTileInfo"}, {"Type", 0}};
            record["Goals"] = engine::Json::array(
                {engine::Json{{"kind", "CollectCollectablesGoal"}, {"collectibleType", 0}, {"Amount", 3}}});
        }
        if (mode == Mode::Bird) record["Goals"] = engine::Json::array({engine::Json{{"kind", "BirdEscapeGoal"}}});
        content.WriteChapter(1, chapter);
        OpenWritten(1);
        logic->birdTemplate = kBirdOnRowFour;
        ASSERT_TRUE(UntilPlayable());
        // The bird takes its place as play starts.
        ASSERT_TRUE(rig.StepUntil([&] { return !logic->currentTurnActive; }, 120));
        hud = rig.World().FindObjectOfType<HUDGoals>();
        ASSERT_TRUE(hud && hud->imgObjective && hud->txtObjectiveCount);
    }
    std::string Shown() const { return hud->txtObjectiveCount->GetText(); }
    std::string Icon() const { return hud->imgObjective->Sprite(); }
    Bird* TheBird() const { return logic->GOBird ? logic->GOBird->GetComponent<Bird>() : nullptr; }

    HUDGoals* hud = nullptr;
};

TEST_F(GoalDisplay, TheIconFollowsTheModeAndTheCounterStartsWithWhatIsLeft) {
    struct Case {
        const char* name;
        Mode mode;
        const char* icon;
        const char* count;
    };
    const Case cases[] = {
        {"clear: every bubble", Mode::Clear, "ui/GoalClear", "21"},
        {"timer: every bubble", Mode::Timer, "ui/GoalClear", "21"},
        {"collect: the recipes", Mode::Collect, "collectable/Recipe", "3"},
        {"bird: its row", Mode::Bird, "ui/GoalBird", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenIn(c.mode);
        EXPECT_EQ(Icon(), c.icon);
        EXPECT_FALSE(engine::Sprites::Get(Icon()).placeholder) << "a sprite the game paints";
        EXPECT_EQ(Shown(), c.count);
    }
}

// Beside the score inside the top bar, the count at least as large as the score's digits, on
// the bar's dark ground in white.
TEST_F(GoalDisplay, SitsInTheTopBarBesideTheScoreAndReadsAsLargeAsIt) {
    OpenIn(Mode::Clear);
    const ScoreWidget* score = rig.World().FindObjectOfType<ScoreWidget>();
    ASSERT_TRUE(score && score->scoreText);
    const auto corners = [](const engine::Component* c) {
        return c->GetGameObject()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    };
    const engine::ui::WorldCorners bar =
        corners(hud->GetGameObject()->Parent()->GetComponent<engine::ui::RectTransform>());
    const engine::ui::WorldCorners digits = corners(score->scoreText.Get());
    for (const engine::Component* part : {static_cast<const engine::Component*>(hud->imgObjective.Get()),
                                          static_cast<const engine::Component*>(hud->txtObjectiveCount.Get())}) {
        const engine::ui::WorldCorners at = corners(part);
        EXPECT_GE(at.bottomLeft.x, digits.bottomRight.x) << part->GetGameObject()->Name() << " right of the score";
        EXPECT_GE(at.bottomLeft.y, bar.bottomLeft.y) << part->GetGameObject()->Name();
        EXPECT_LE(at.topRight.y, bar.topRight.y) << part->GetGameObject()->Name();
        EXPECT_LE(at.topRight.x, bar.topRight.x) << part->GetGameObject()->Name();
    }
    EXPECT_GE(hud->txtObjectiveCount->FontSize(), score->scoreText->FontSize());
    const engine::Color ink = hud->txtObjectiveCount->GetColor();
    EXPECT_GT(ink.r + ink.g + ink.b, 2.7f);
    EXPECT_FLOAT_EQ(ink.a, 1.0f);
}

TEST_F(GoalDisplay, ThePopsOfATurnCountDownEveryBubbleLeft) {
    PictureLevel board = PictureLevel::Of(R"(
G G G G R R R G G G G
 G G G . . . G G G G
)");
    board.colours = {ColorBubbleType::Red, ColorBubbleType::Green};
    board.startingPair = std::pair{ColorBubbleType::Red, ColorBubbleType::Red};
    OpenAndPlay({board});
    hud = rig.World().FindObjectOfType<HUDGoals>();
    ASSERT_TRUE(hud && hud->txtObjectiveCount);
    ASSERT_EQ(Shown(), "18");
    Click(AimPoint(90));
    ASSERT_TRUE(UntilTurnDone());
    ASSERT_FALSE(logic->gameHasEnded);
    EXPECT_EQ(GoalCounts::Occupied(level().Tiles), 15) << Print();
    EXPECT_EQ(Shown(), "15");
}

TEST_F(GoalDisplay, CollectedRecipesLeaveTheCount) {
    OpenIn(Mode::Collect);
    ASSERT_EQ(Shown(), "3");
    Click(AimPoint(90));
    ASSERT_TRUE(UntilTurnDone());
    ASSERT_EQ(logic->gameState->Collected(CollectableBubbleType::Recipe), 2) << Print();
    EXPECT_EQ(Shown(), "1");
}

// Each move of the bird shows at once, also in the middle of a turn.
TEST_F(GoalDisplay, EveryMoveOfTheBirdShowsItsNewRow) {
    OpenIn(Mode::Bird);
    Bird* bird = TheBird();
    ASSERT_NE(bird, nullptr);
    ASSERT_EQ(Shown(), "4");
    bird->scriptedRows = {2};
    bird->StartRoutine(bird->updateLocation(nullptr));
    EXPECT_EQ(Shown(), "2") << "the move itself refreshes the counter";
    bird->scriptedRows = {1};
    Click(AimPoint(90));
    ASSERT_TRUE(UntilTurnDone());
    EXPECT_EQ(logic->gameState->birdRow, 1);
    EXPECT_EQ(Shown(), "1");
}

}  // namespace
