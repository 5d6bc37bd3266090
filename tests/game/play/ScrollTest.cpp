// The board scroller on picture boards: the fly-in, the after-turn scroll, small boards parked,
// the timer descent with its failure and catch-up, the bottom line, and the stored scroll height.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleFactory.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/LevelUtils.h"
#include "game/frame/GameConfiguration.h"
#include "game/play/FixedAspectRatio.h"
#include "game/play/GameScreen.h"
#include "game/play/GameScroll.h"
#include "game/play/LevelGoal.h"
#include "game/play/PlayerBubbles.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using testing_support::PictureBoard;

// A full board of `rows` counted rows, colours in stripes so nothing is a special case.
std::string FullPicture(int rows, int columns = 11) {
    static const char* kColours[] = {"R", "G", "B"};
    std::string text;
    for (int r = 0; r < rows; ++r) {
        // Odd rows sit half a cell to the right, which the picture writes as a leading space, and
        // hold one cell less: 11, 10, 11, 10 with the default width.
        if (r & 1) text += ' ';
        const int width = (r & 1) ? columns - 1 : columns;
        for (int c = 0; c < width; ++c) {
            // Two rows share a colour: rows 0 and 1 are red, 2 and 3 green, 4 and 5 blue, and rows
            // 6 and 7 are red again.
            text += kColours[(r / 2) % 3];
            // A space between cells and a line end after the last one, so each row closes itself
            // and the text needs no trimming.
            text += c + 1 < width ? " " : "\n";
        }
    }
    return text;
}

// The speed counts thousandths of a row step per frame: 4 makes the board sink by 0.004 of a step
// each frame. With 0 it has no descent of its own, which lets a test see other movements alone.
std::shared_ptr<TimerGoal> Timer(int speed) {
    auto goal = std::make_shared<TimerGoal>();
    goal->Speed = speed;
    return goal;
}

// The fallback lies far from any height these tests expect, so a key that was not written cannot
// pass for a stored 0.
float Stored() { return engine::PrefsStore::Current().GetFloat(GameScroll::kScrolledHeightKey, -999); }

// Puts a scroller on a picture board by hand, without the level scene. The tests call its routines
// directly and step the rig's clock, then compare the grid's height and the stored height in units
// of the row step.
class ScrollTest : public ::testing::Test {
protected:
    // These values live outside the fixture and would outlast a test. The test of the resting
    // height, for one, ends with scrollOffset at 0.268, which would shift the scroll heights of
    // whatever ran next.
    ScrollTest() {
        engine::PrefsStore::Install(nullptr);
        engine::Screen::ResetSize();
        FixedAspectRatio::scrollOffset = 0;
        GameScreen::baseOrthographicSize = 5.343792f;
    }

    // Builds the picture with `goal` as the level's goal and hands it to a fresh scroller.
    void Build(const std::string& picture, std::shared_ptr<LevelGoal> goal = std::make_shared<ClearBubblesGoal>()) {
        // Parsing gives the level record its shape. The goal is then put in before the board is
        // built and handed over, because the goal is what makes it a timer level.
        auto info = testing_support::BoardPicture::Parse(picture).ToLevelInfo();
        info->Goals = {std::move(goal)};
        board = PictureBoard::Build(info);
        logic = board.logic;
        // The logic keeps a pointer to the fixture's configuration, so a test can still change a
        // value after Build, as the one for continuing a timer level does.
        logic->gameConfig = &config;
        screen = board.screen->AddComponent<GameScreen>();
        scroll = board.screen->AddComponent<GameScroll>();
        launcher = board.screen->AddComponent<PlayerBubbles>();
        launcher->gameLogic = logic;
        logic->gameScreen = screen;
        logic->gameScroll = scroll;
        logic->playerBubbles = launcher;
        scroll->gameScreen = screen;
        scroll->bubbleGrid = board.grid;
        // Comes after the scroller has its screen and grid. The row step is read only afterwards,
        // because it is worked out from the tile height handed over here.
        scroll->SetGameInfo(board.level, board.layout.TileHeight, {}, board.topLine, logic);
        step = scroll->RowStep();
    }

    float GridY() const { return board.grid->Position().y; }
    void SetGridY(float y) { board.grid->SetPosition({0, y, 0}); }
    // The first bubble of the deepest row that still holds one. Scroll heights are measured from
    // it, so emptying rows or adding a bubble below changes what the scroller asks for.
    Bubble* Ground() const { return board.level->GetGroundBubble(); }
    float GroundY() const { return Ground()->GetGameObject()->Position().y; }
    // Puts the grid where the after-turn scroll asks for `rows`, or for the nearest value the
    // float maths reaches that is no further from 0.
    void PlaceForRows(float rows) {
        // The scroller wants the lowest row at half a step above 0, so the rows it asks for are
        // 0.5 - y / step. Solved for y, 1.5 rows put that row at -1 step, which is -0.464. The
        // grid moves by the difference between this and where the row is now.
        SetGridY(GridY() + (0.5f - rows) * step - GroundY());
        // Grid heights one float apart, towards fewer rows, until the answer is not beyond `rows`.
        const float towards = rows > 0 ? 1e9f : -1e9f;
        // Rounding can land a hair beyond the wanted value, and at 1.2 rows that hair would turn
        // "stay" into "scroll". Raising the grid lowers the answer, so a positive request is
        // nudged up and a negative one down. The limit of 64 ends the search if it does not get
        // there, and the assertions below report it.
        for (int i = 0; i < 64 && std::fabs(scroll->getCurrentScrollHeight(false)) > std::fabs(rows); ++i)
            SetGridY(std::nextafter(GridY(), towards));
        ASSERT_LE(std::fabs(scroll->getCurrentScrollHeight(false)), std::fabs(rows));
        ASSERT_NEAR(scroll->getCurrentScrollHeight(false), rows, 1e-5);
    }
    // The line starts out inactive, so a test that finds it active knows the scroller switched it
    // on. The failure test leaves it hidden and uses its height alone.
    engine::GameObject* MakeBottomLine(float y) {
        engine::GameObject* line = rig.World().CreateObject("BottomLine");
        line->SetPosition({0, y, 0});
        line->SetActive(false);
        scroll->GOBottomLine = line;
        return line;
    }

    // Declared first, so the world exists before the board is built and is destroyed after the
    // members below it. The plain pointers own nothing and are set anew by each Build.
    testing_support::TestRig rig;
    GameConfiguration config;
    PictureBoard board;
    GameLogic* logic = nullptr;
    GameScreen* screen = nullptr;
    GameScroll* scroll = nullptr;
    PlayerBubbles* launcher = nullptr;
    float step = 0;
};

TEST_F(ScrollTest, TheRowStepIsTheRoundedHeightOfATileTriangle) {
    Build(FullPicture(2));
    EXPECT_FLOAT_EQ(step, 0.464f);  // sqrt(0.536^2 - 0.268^2) = 0.46419..., to 3 decimals
}

TEST_F(ScrollTest, TheFlyInStartsBelowByTheRowsPlusFiveAndGlidesInAfterHalfASecond) {
    // Storage rows (the spare row counts) and the glide's length: at least 1 s, else rows / 30.
    const struct {
        // The two rows fall on either side of the one-second minimum: 20 / 30 is below it and
        // gives 1 s, while 45 / 30 gives 1.5 s.
        int storageRows;
        float glide;
    } cases[] = {{20, 1.0f}, {45, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storageRows);
        // The board adds one spare storage row below the picture's rows, so the picture is made
        // one row shorter than the count under test.
        Build(FullPicture(c.storageRows - 1));
        ASSERT_EQ(static_cast<int>(board.level->Tiles.size()), c.storageRows);
        const float before = GridY();
        scroll->prepareLevelStartScroll();
        EXPECT_TRUE(scroll->isPlayingStartScroll);
        // For 20 storage rows the grid drops by 25 steps of 0.464, which is 11.6. The stored
        // height was 0 at set-up, so it must now hold that same drop as a negative number.
        EXPECT_NEAR(GridY(), before - static_cast<float>(c.storageRows + 5) * step, 1e-3);
        EXPECT_NEAR(Stored(), -static_cast<float>(c.storageRows + 5) * step, 1e-3);
        const float start = GridY();
        scroll->StartRoutine(scroll->playLevelStartScroll());

        rig.StepSeconds(0.5 - 0.05);
        EXPECT_FLOAT_EQ(GridY(), start) << "nothing moves during the delay";
        // The clock stands at the glide's length plus 0.4 s here, just short of the end at plus
        // 0.5 s. The next 0.2 s carry it past that end, so the two checks enclose the finish from
        // both sides.
        rig.StepSeconds(c.glide - 0.05);
        EXPECT_TRUE(scroll->isPlayingStartScroll);
        EXPECT_GT(GridY(), start);
        rig.StepSeconds(0.2);
        EXPECT_FALSE(scroll->isPlayingStartScroll);
        EXPECT_NEAR(GroundY(), 0.5f * step, 1e-3) << "the lowest row rests half a row step above 0";
    }
}

TEST_F(ScrollTest, TheFlyInRaisesBothBackgroundViewsByOneParentHeight) {
    Build(FullPicture(8));
    engine::GameObject* canvasObject = rig.World().CreateObject("BgCanvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    canvasObject->AddComponent<engine::ui::CanvasScaler>();
    auto* canvasRect = canvasObject->AddComponent<engine::ui::RectTransform>();
    auto makeRect = [&](const char* name, engine::GameObject* parent) {
        engine::GameObject* o = rig.World().CreateObject(name, parent);
        return o->AddComponent<engine::ui::RectTransform>();
    };
    // The sky and the main picture hang under one scrolling view and the game elements under the
    // other. Their sizes are worked out from the parent's height, so the parents have to be in
    // place before the scroll is prepared.
    scroll->RTBgCanvas = canvasRect;
    scroll->bgScrollView = makeRect("BgView", canvasObject);
    scroll->gameElementsScrollView = makeRect("ElementsView", canvasObject);
    scroll->RTBgSky = makeRect("Sky", scroll->bgScrollView->GetGameObject());
    scroll->RTBgMain = makeRect("Main", scroll->bgScrollView->GetGameObject());
    scroll->RTScrollGameElements = makeRect("Elements", scroll->gameElementsScrollView->GetGameObject());

    scroll->prepareLevelStartScroll();
    const float h = 1920;
    EXPECT_EQ(scroll->RTBgSky->SizeDelta(), (engine::Vec2{0.58f * h, h}));
    EXPECT_EQ(scroll->RTBgMain->SizeDelta(), (engine::Vec2{0.58f * h, 2 * h}));
    EXPECT_EQ(scroll->RTBgMain->AnchoredPosition(), (engine::Vec2{0, -0.5f * h}));
    EXPECT_EQ(scroll->RTScrollGameElements->SizeDelta(), (engine::Vec2{0.57f * h, h}));
    EXPECT_EQ(scroll->RTScrollGameElements->AnchoredPosition(), (engine::Vec2{0, -h}));
    scroll->StartRoutine(scroll->playLevelStartScroll());
    // Eight rows and the spare one need the minimum glide, so half a second of delay and one
    // second of movement are over by now.
    rig.StepSeconds(2);
    for (auto* view : {scroll->bgScrollView.Get(), scroll->gameElementsScrollView.Get()}) {
        // An anchor is a fraction of the parent, so going from the centre at 0.5 to 1.5 lifts the
        // view by one whole parent height whatever the screen's size. The horizontal anchor stays
        // at the centre.
        EXPECT_NEAR(view->AnchorMin().y, 1.5f, 1e-4);
        EXPECT_NEAR(view->AnchorMax().y, 1.5f, 1e-4);
        EXPECT_FLOAT_EQ(view->AnchorMin().x, 0.5f);
    }
}

// The limit belongs to "stay": exactly 1.2 rows, up or down, leave the board alone. That is why
// PlaceForRows must not overshoot it.
TEST_F(ScrollTest, AfterATurnTheBoardScrollsOnlyPastOnePointTwoRows) {
    const struct {
        float rows;
        bool scrolls;
    } cases[] = {{1.2f, false}, {-1.2f, false}, {1.5f, true}, {-1.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        Build(FullPicture(8));
        PlaceForRows(c.rows);
        rig.ClearLogs();
        const float before = GridY();
        // Empty until the callback runs, which keeps "not answered yet" apart from an answer of
        // false.
        std::optional<bool> answer;
        uint64_t answeredAt = 0;
        const uint64_t start = rig.Frame();
        // Locked beforehand, so that both outcomes can be seen to unlock it.
        screen->LockInput();
        scroll->StartRoutine(scroll->UpdateScroll(
            [&](bool scrolled) {
                answer = scrolled;
                answeredAt = rig.Frame();
            },
            false));
        if (!c.scrolls) {
            // No frame has been stepped since the routine started, so the answer must come in its
            // first run, before any wait.
            ASSERT_TRUE(answer.has_value()) << "no scroll answers at once";
            EXPECT_FALSE(*answer);
            EXPECT_FALSE(screen->IsInputLocked);
            rig.StepSeconds(0.5);
            EXPECT_FLOAT_EQ(GridY(), before);
            continue;
        }
        // The same text is expected for -1.5, so the log gives the size of the scroll and not its
        // direction.
        EXPECT_EQ(rig.CountLogs("Scrolling Level: 1.5"), 1);
        // A scroll of 1.5 rows takes 0.15 s, so at 0.12 s it is still running. At 0.22 s the board
        // has arrived and the input is free, but the answer waits for the rest of 0.2 s, which is
        // over by 0.42 s.
        rig.StepSeconds(0.12);
        EXPECT_TRUE(screen->IsInputLocked) << "the scroll's end unlocks the input";
        rig.StepSeconds(0.1);
        EXPECT_NEAR(GridY(), before + c.rows * step, 1e-4) << "0.1 s per row step, linear";
        EXPECT_FALSE(screen->IsInputLocked);
        EXPECT_FALSE(answer.has_value());
        rig.StepSeconds(0.2);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(*answer);
        // 0.15 s of move and 0.2 s of rest; frames round up to 1/60 s.
        EXPECT_NEAR(static_cast<double>(answeredAt - start) / 60.0, 0.35, 1.5 / 60.0);
    }
}

TEST_F(ScrollTest, ASmallBoardIsParkedOnceAndThenOnlyUnlocksUntilItGrowsPastRowFive) {
    Build(FullPicture(8));
    // Rows 6 and 7 emptied: the deepest bubble sits in row 5.
    for (int r = 6; r < 8; ++r)
        for (auto& tile : board.level->Tiles[static_cast<size_t>(r)]) {
            // The object is switched off as well as removed from its cell, so no visible bubble is
            // left behind that the grid no longer knows.
            if (tile) tile->GetGameObject()->SetActive(false);
            tile = {};
        }
    ASSERT_EQ(board.level->GetGround(), 5);
    // Three rows are well past the 1.2 that would start an ordinary scroll, so what follows shows
    // that parking takes precedence on a small board.
    PlaceForRows(3);
    engine::PrefsStore::Current().SetFloat(GameScroll::kScrolledHeightKey, 0);
    const float lineTop = board.topLine->Position().y;
    // A row's centre lies half a tile plus its index in steps below the grid's origin. For row 5
    // that is 0.268 + 5 * 0.464 = 2.588, so a grid at this height has row 5 at 0.
    const float parked = 0.5f * board.layout.TileHeight + 5 * step;
    // From the top line down to the upper edge of the parked board, which is half a tile above the
    // grid's origin: 2.588 + 0.268 = 2.856.
    const float distance = lineTop - (parked + 0.5f * board.layout.TileHeight);

    scroll->PerformScroll();
    EXPECT_TRUE(scroll->isScrollLocked);
    EXPECT_EQ(rig.CountLogs("Scroll: Fixing bubble position"), 1);
    // The stored height therefore follows the two amounts and not the way the grid really went: 3
    // * 0.464 = 1.392, less the distance.
    EXPECT_NEAR(Stored(), 3 * step - distance, 1e-4) << "the request adds, the parking takes its distance off";
    rig.StepSeconds(1);
    EXPECT_NEAR(GridY(), parked, 1e-4);
    EXPECT_NEAR(board.level->GetTile(5, 0)->GetGameObject()->Position().y, 0.0f, 1e-3) << "row 5 centred on 0";

    for (int i = 0; i < 2; ++i) {
        // A turn leaves the input locked. A parked board has no movement whose end could free it,
        // so the call itself must do so, or play would stop here.
        screen->LockInput();
        scroll->PerformScroll();
        rig.StepSeconds(0.5);
        EXPECT_NEAR(GridY(), parked, 1e-4);
        EXPECT_TRUE(scroll->isScrollLocked);
        EXPECT_FALSE(screen->IsInputLocked);
    }
    EXPECT_EQ(rig.CountLogs("Scroll: Fixing bubble position"), 1);

    // A bubble lands in row 6: the board scrolls again.
    engine::GameObject* landed = board.factory->CreateBubbleWithColor(ColorBubbleType::Red);
    // Made a child without keeping its world position, because the position set next is counted
    // from the grid, which has moved since it was built.
    landed->SetParent(board.grid, false);
    landed->SetLocalPosition(
        LevelUtils::getBubbleGridPosition(6, 0, board.layout));
    auto* bubble = landed->GetComponent<Bubble>();
    // The bubble's own row and column must agree with the cell it is stored in. The cell is what
    // makes row 6 the deepest row.
    bubble->Row = 6;
    bubble->Column = 0;
    board.level->Tiles[6][0] = bubble;
    const float rows = scroll->getCurrentScrollHeight(false);
    // Row 5 rests at 0, so row 6 is one step below it and the request is 0.5 + 1 = 1.5 rows,
    // enough to pass the limit and release the parked board.
    ASSERT_GT(std::fabs(rows), 1.2f);
    const float before = GridY();
    scroll->PerformScroll();
    EXPECT_FALSE(scroll->isScrollLocked);
    rig.StepSeconds(1);
    EXPECT_NEAR(GridY(), before + rows * step, 1e-4);
}

TEST_F(ScrollTest, ATimerBoardDescendsAFixedShareOfARowEveryFrameAndStoresIt) {
    Build(FullPicture(8), Timer(4));
    EXPECT_TRUE(scroll->isTimerLevel);
    EXPECT_FLOAT_EQ(scroll->timerLevelSpeed, -0.004f);
    const float start = GridY();
    // Checked after every frame, so a descent that stores its height now and then, or catches up
    // in jumps, would not pass. After 30 frames the board is 30 * 0.004 * 0.464, about 0.056,
    // lower.
    for (int frame = 1; frame <= 30; ++frame) {
        rig.Step();
        ASSERT_NEAR(Stored(), -0.004f * step * static_cast<float>(frame), 1e-5) << "frame " << frame;
    }
    EXPECT_NEAR(GridY(), start - 30 * 0.004f * step, 1e-4);
    scroll->isScrollDisabled = true;
    rig.Step(10);
    EXPECT_NEAR(GridY(), start - 30 * 0.004f * step, 1e-4) << "disabled, it stands";
}

TEST_F(ScrollTest, ATimerLevelFailsWhenTheLowestBubbleComesWithinARowOfTheBottomLine) {
    const struct {
        const char* name;
        bool started;
        bool destroying;
        bool continuing;
        bool fails;
    } cases[] = {
        {"playing", true, false, false, true},
        {"not started yet", false, false, false, false},
        {"the lowest bubble is being destroyed", true, true, false, false},
        {"the continue push is playing", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(FullPicture(8), Timer(4));
        rig.ClearLogs();
        // Only the first case has all three conditions for a failure; each of the others changes a
        // single one, so a wrong result points to the check concerned.
        logic->GameStarted = c.started;
        scroll->isPlayingTimerLevelContinueScroll = c.continuing;
        // The lowest bubble 0.05 rows above the failing height: 13 frames of descent cross it.
        MakeBottomLine(GroundY() - step - 0.05f * step);
        Bubble* lowest = board.level->GetTile(7, 0);
        ASSERT_EQ(lowest, Ground()) << "the first bubble of the deepest row";
        // The flag has to be on the very bubble the scroller measures from, which is why the line
        // above makes sure of it.
        lowest->IsBeingDestroyed = c.destroying;
        // Twelve frames cover 0.048 of a row, short of the 0.05 to go. Two more make 0.056, so the
        // failure has to fall between the two counts.
        rig.Step(12);
        EXPECT_EQ(rig.CountLogs("Level failed"), 0);
        rig.Step(2);
        EXPECT_EQ(rig.CountLogs("Level failed"), c.fails ? 1 : 0);
        EXPECT_EQ(logic->gameHasEnded, c.fails);
        EXPECT_EQ(scroll->isScrollDisabled, c.fails) << "a failure stops the descent";
        // The board would still be within the failing height, so these extra frames show that the
        // report is not repeated. In the other cases they show that the failure does not come
        // late.
        rig.Step(30);
        EXPECT_EQ(rig.CountLogs("Level failed"), c.fails ? 1 : 0) << "reported once";
    }
}

TEST_F(ScrollTest, ATimerBoardHangingAboveTheReferenceDropsARowPerFrameOnceStarted) {
    const struct {
        bool started;
        int drops;
    } cases[] = {{false, 0}, {true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.started);
        // Speed 0 takes away the steady descent, so the whole movement measured below comes from
        // the drops.
        Build(FullPicture(8), Timer(0));
        rig.ClearLogs();
        logic->GameStarted = c.started;
        engine::GameObject* reference = rig.World().CreateObject("ScrollLevelPosition");
        // The lowest bubble starts 2.5 steps above the reference. Drops bring it to 1.5, then 0.5,
        // then half a step below, where they stop: three in all, although ten frames are stepped.
        reference->SetPosition({0, GroundY() - 2.5f * step, 0});
        scroll->ScrollLevelPosition = reference;
        const float start = GridY();
        rig.Step(10);
        EXPECT_EQ(rig.CountLogs("yo : "), c.drops);
        EXPECT_NEAR(GridY(), start - static_cast<float>(c.drops) * step, 1e-4);
        EXPECT_TRUE(scroll->allowTimerScroll);
    }
}

TEST_F(ScrollTest, TheTimerBottomLineStandsOneRowStepAboveTheLowestThirdOfTheView) {
    Build(FullPicture(8), Timer(4));
    engine::GameObject* cameraObject = rig.World().CreateObject("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Half the view's height is 6, so the view runs from -6 to 6 and its lowest third ends at -2.
    // One row step higher is -1.536, where the line is expected.
    camera->SetOrthographicSize(6.0f);
    scroll->cameraMain = camera;
    engine::GameObject* hud = rig.World().CreateObject("HUD");
    hud->AddComponent<engine::ui::Canvas>();
    hud->AddComponent<engine::ui::CanvasScaler>();
    hud->AddComponent<engine::ui::RectTransform>();
    engine::GameObject* pivot = rig.World().CreateObject("BottomLinePivot", hud);
    scroll->bottomLinePivot = pivot->AddComponent<engine::ui::RectTransform>();
    // Far from the expected place and hidden, so the scroller must both move the line and show it.
    engine::GameObject* line = MakeBottomLine(-100);

    scroll->prepareLevelStartScroll();
    scroll->StartRoutine(scroll->playLevelStartScroll());
    rig.StepSeconds(2);
    ASSERT_FALSE(scroll->isPlayingStartScroll);
    EXPECT_TRUE(line->ActiveSelf());
    EXPECT_NEAR(line->Position().y, -6.0f + 4.0f + step, 1e-3);
    // The pivot is on the canvas and the line in the world, so the pivot's screen position is
    // turned back into world units before the two heights are compared.
    EXPECT_NEAR(camera->ScreenToWorldPoint(pivot->Position()).y, line->Position().y, 1e-3);
    EXPECT_TRUE(scroll->isScrollDisabled) << "the descent waits for the start of play";
}

TEST_F(ScrollTest, ATimerLevelRestsItsLowestRowNearTheTopOfTheView) {
    Build(FullPicture(8), Timer(0));
    // The rows an ordinary board would ask for. A timer level adds the view's half height in
    // steps, 5.343792 / 0.464 = 11.517, less one row. With r at 1.5 that is 12.017, rounded down
    // to 12.
    const float r = 0.5f - GroundY() / step;
    const struct {
        float offset;
    } cases[] = {{0.0f}, {0.268f}};
    for (const auto& c : cases) {
        FixedAspectRatio::scrollOffset = c.offset;
        // The offset is taken off after the rounding and counts in rows, so 0.268 turns an answer
        // of 12 into 11.732.
        EXPECT_FLOAT_EQ(scroll->getCurrentScrollHeight(false),
                        std::floor(r + GameScreen::baseOrthographicSize / step - 1) - c.offset);
    }
}

TEST_F(ScrollTest, ContinuingATimerLevelPushesTheBoardBackUp) {
    Build(FullPicture(8), Timer(0));
    // The amount to continue with is also the number of rows the board is pushed up: 4 * 0.464 =
    // 1.856.
    config.ContinueGameAmount = 4;
    // A failed level leaves the descent disabled. The push has to enable it again, or the
    // continued level would stand still.
    scroll->isScrollDisabled = true;
    const float before = GridY();
    scroll->StartRoutine(scroll->timerLevelContinued());
    // Set as soon as the routine starts, before a frame passes. While it is set the bottom line
    // cannot fail the level, which matters because the board is still close to it.
    EXPECT_TRUE(scroll->isPlayingTimerLevelContinueScroll);
    EXPECT_EQ(rig.CountLogs("Scrolling for timer level continued"), 1);
    rig.StepSeconds(0.35);
    EXPECT_NEAR(GridY(), before + 4 * step, 1e-4);
    EXPECT_FALSE(scroll->isPlayingTimerLevelContinueScroll);
    EXPECT_FALSE(scroll->isScrollDisabled);
}

TEST_F(ScrollTest, EverySetUpStartsTheStoredScrollHeightAtZero) {
    Build(FullPicture(8));
    EXPECT_EQ(Stored(), 0.0f);
    scroll->ScrollLevel(2, 0, false, {});
    // No frame has been stepped, so the stored height holds the whole request at once, 2 * 0.464 =
    // 0.928, and does not wait for the movement.
    EXPECT_NEAR(Stored(), 2 * step, 1e-5);
    // A restart: the fly-in replays from where the grid stands, then the level is set up again.
    scroll->Reset();
    // Reset alone leaves the fly-in's shift in the store. The set-up after it is what brings the
    // height back to 0.
    EXPECT_NE(Stored(), 0.0f);
    scroll->SetGameInfo(board.level, board.layout.TileHeight, {}, board.topLine, logic);
    EXPECT_EQ(Stored(), 0.0f);
    // One from Build and one from the second set-up here; Reset adds none of its own.
    EXPECT_EQ(rig.CountLogs("Game scroll set game info"), 2);
}

TEST_F(ScrollTest, AnEmptyGridNeverScrolls) {
    Build("R R\n");
    // The loop calls through each cell without a check, so the picture has to fill its row.
    for (auto& tile : board.level->Tiles[0]) {
        tile->GetGameObject()->SetActive(false);
        tile = {};
    }
    EXPECT_EQ(scroll->getCurrentScrollHeight(false), 0);
    bool called = false;
    // Starts as true, so the false checked at the end can only come from the callback.
    bool scrolled = true;
    scroll->StartRoutine(scroll->UpdateScroll(
        [&](bool s) {
            called = true;
            scrolled = s;
        },
        false));
    EXPECT_TRUE(called);
    EXPECT_FALSE(scrolled);
}

}  // namespace
