// Specials and blockers in a real window under Xvfb: fixture levels played with scripted shots,
// each effect saved as PNG while it plays (the plane, the rockets, the trails, the repaint, a row
// going, a chameleon's change, wings in flight and settled, webs and iron) and checked at points.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/storage/PrefsStore.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/FxPool.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelUtils.h"
#include "game/board/ObjectPool.h"
#include "game/board/SBColorBomb.h"
#include "game/board/SBDirectionalLineBlast.h"
#include "game/board/SBFireCracker.h"
#include "game/board/SpecialBubble.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/play/GameScreen.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/Shooter.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/GreedyPlayer.h"
#include "tests/support/SpecialLevels.h"
#include "tests/support/WindowRig.h"

namespace {

using engine::Rgba8;
using engine::Vec2;
using engine::Vec3;
using testing_support::GreedyPlayer;
using testing_support::SpecialLevel;
using testing_support::WindowRig;
using Vorrendal::Bubble;

// Plays prepared levels in a real window and checks both the board's state and the pixels while a
// special takes effect. Most tests load a level through Open, pick a landing cell with AimBeside,
// take an idle picture, fire with ShootAndLand, step a counted number of frames and compare a
// second picture at chosen points. Open fills the screen pointer that the other helpers
// dereference, so it has to succeed first. The frame counts are the timing of the effects, so an
// extra step before a capture changes what the picture shows.
constexpr uint64_t kSeed = 3;
// A pixel that shows something else than it did: a bubble gone, an effect over the board.
constexpr int kChanged = 40;

// The constructor body runs after content and rig are built, and it writes the chapter before a
// test can open a level. GoogleTest makes a new fixture for each test, so screen starts out null
// every time.
class SpecialsWindow : public ::testing::Test {
protected:
    SpecialsWindow() {
        engine::PrefsStore::Install(nullptr);
        Vorrendal::ChapterAssetsManager::UnloadAll();
        // A copy, so the changed starting pair stays within this fixture. Level numbers count from
        // 1 and the list from 0, hence the minus one: level 1 is entry 0. The change has to come
        // before the chapter is written below.
        auto levels = testing_support::SpecialFixtureLevels();
        // The winged level's first shots are red, so they pop the reds holding it.
        levels[static_cast<size_t>(testing_support::LevelNumber(SpecialLevel::WingsChameleon) - 1)].startingPair =
            std::pair{Vorrendal::ColorBubbleType::Red, Vorrendal::ColorBubbleType::Red};
        content.WriteChapter(1, testing_support::PictureChapterJson(levels));
        content.WriteShippedConfiguration();
    }
    ~SpecialsWindow() override { Vorrendal::ChapterAssetsManager::UnloadAll(); }

    // The level on screen and ready for a shot, its HUD settled.
    bool Open(SpecialLevel which) {
        Vorrendal::ChapterAssetsManager::UnloadAll();
        // A failed load returns here with screen untouched, which is null in a fresh fixture.
        // Callers assert on the result before they use level() or logic().
        if (!GreedyPlayer::LoadLevel(rig, testing_support::LevelNumber(which), kSeed)) return false;
        screen = GreedyPlayer::Screen();
        if (!screen) return false;
        // Playable dereferences screen, so the pointer is set and tested first. The wait gives up
        // after 1200 steps, 20 s at 60 steps a second.
        if (!rig.StepUntil([&] { return Playable(); }, 60 * 20)) return false;
        rig.Step(30);
        return true;
    }
    // A shot needs all of these at once. The loaded bubble matters to ShootAndLand, which follows
    // it, and a swap or a spawn still running could change which bubble that is.
    bool Playable() const {
        return screen->CanPlayerShoot() && screen->Shooter->isInputEnabled && screen->PlayerBubbles->currentBubble &&
               !screen->PlayerBubbles->swappingBubbles && !screen->PlayerBubbles->spawningNextBubbles;
    }
    Vorrendal::Level& level() const { return *screen->level; }
    Vorrendal::GameLogic& logic() const { return *screen->GameLogic; }

    // An aim whose shot settles beside the cell and beside no other special.
    std::optional<GreedyPlayer::Choice> AimBeside(int row, int column) {
        // Takes the first candidate that passes, in the order the player lists them, and gives
        // nothing when none does. Each candidate is judged by the cells around its landing cell,
        // not by its path.
        GreedyPlayer player(rig);
        for (const auto& c : player.Candidates()) {
            bool beside = false;
            bool others = false;
            for (const auto& n : Vorrendal::LevelUtils::NeighbourCells(c.row, c.column)) {
                const bool target = n.row == row && n.column == column;
                beside |= target;
                // The target itself is left out of this test, so it may be a special or a plain
                // bubble. A null tile casts to null and counts as no special. For target (3, 0), a
                // landing cell that also touches a special at (3, 2) is refused, as that one could
                // go off too and spoil the picture.
                others |= !target && dynamic_cast<Vorrendal::SpecialBubble*>(level().GetTile(n.row, n.column));
            }
            if (beside && !others) return c;
        }
        return std::nullopt;
    }
    // Fires at the point; returns the shot once it has settled in its cell.
    Bubble* ShootAndLand(Vec2 point) {
        // Taken before the press, so the wait follows the bubble that was fired and not whichever
        // one currentBubble names later.
        const engine::Ref<Bubble> shot = screen->PlayerBubbles->currentBubble;
        const uint64_t f = rig.NextFrame();
        // One event per frame: with f = 100 the press falls on 100, the move on 101 and the
        // release on 102. The three steps below play them all before the wait begins.
        rig.Script().Press(f, point).Move(f + 1, point).Release(f + 2, point);
        rig.Step(3);
        // Row is negative until the shot has a cell. The wait ends on the first frame that shows
        // one, which lets a test catch the frame of the landing; after 120 steps without it the
        // result is null. The shot may pop soon afterwards, so read the returned pointer before
        // stepping on.
        const bool landed = rig.StepUntil([&] { return shot && shot->Row >= 0; }, 120);
        return landed ? shot.Get() : nullptr;
    }
    Vec2 OnScreen(Vec3 world) const {
        const Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Worked out from the layout and the top line as they stand at the call, so the point belongs
    // to a picture taken at about the same moment.
    Vec2 CellOnScreen(int row, int column) const {
        return OnScreen(Vorrendal::LevelUtils::getGamePositionFromGridPosition(row, column, logic().layoutInfo,
                                                                              logic().GOTopLine.Get()));
    }
    engine::Image Capture(const char* name) { return rig.CaptureAndSave(name); }
    static void ExpectChanged(const engine::Image& before, const engine::Image& after, Vec2 at, const std::string& what) {
        WindowRig::ExpectChanged(before, after, at, what, kChanged);
    }
    // Every sprite these looks name is painted, and nothing drew a placeholder.
    void ExpectNoPlaceholders() {
        // The list covers sprites by name even if the test at hand drew none of them; the log
        // count below covers whatever was really drawn.
        for (const char* name : {"special/DirectionalLineBlast", "special/FireCrackers/Rocket", "blocker/FlyingBubble",
                                 "blocker/SpiderWeb", "blocker/IronBubble", "blocker/Chameleon/Red", "circle"})
            EXPECT_FALSE(engine::Sprites::Get(name).placeholder) << name;
        EXPECT_EQ(rig.CountLogs("drawing a placeholder"), 0);
    }

    // Members are built in this order and destroyed in reverse, so the content folder outlives the
    // window rig that plays from it.
    testing_support::ContentFolder content;
    WindowRig rig;
    // Not owned. Set by Open and replaced when another level is opened.
    Vorrendal::GameScreen* screen = nullptr;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would run on.
#define NEEDS_DISPLAY() \
    if (!WindowRig::HasDisplay()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)"

TEST_F(SpecialsWindow, TheLineBlastsPlaneFliesItsLine) {
    NEEDS_DISPLAY();
    ASSERT_TRUE(rig.IsOpen());
    ASSERT_TRUE(Open(SpecialLevel::Blasts));
    auto* blast = dynamic_cast<Vorrendal::SBDirectionalLineBlast*>(level().GetTile(3, 0));
    ASSERT_NE(blast, nullptr);
    // Up and right across the board, so the plane stays in view.
    blast->updateCurrentDirection(Vorrendal::SBDirectionalLineBlast::Direction::topRight);
    // Gives the arrow time to turn before its angle is read; up and right is expected at 240
    // degrees.
    rig.Step(35);
    EXPECT_NEAR(blast->GOArrow->RotationZ(), 240, 1e-3);
    const auto aim = AimBeside(3, 0);
    ASSERT_TRUE(aim);
    const engine::Image idle = Capture("specials_line_arrow");
    ASSERT_TRUE(ShootAndLand(aim->screenPoint));
    // The plane is already active on the landing frame. Four steps later the blast must still be
    // active, or the plane's position would say nothing about a flight.
    ASSERT_TRUE(blast->GOPlane->ActiveSelf());
    rig.Step(4);
    ASSERT_TRUE(blast->GetGameObject()->ActiveSelf()) << "still flying";
    const engine::Image flying = Capture("specials_line_plane");

    // The position is read with no step after the capture, so it matches the plane in the picture.
    ExpectChanged(idle, flying, OnScreen(blast->GOPlane->Position()), "the plane in flight");
    ExpectNoPlaceholders();
}

TEST_F(SpecialsWindow, FireCrackersLaunchThreeRockets) {
    NEEDS_DISPLAY();
    ASSERT_TRUE(Open(SpecialLevel::Blasts));
    auto* cracker = dynamic_cast<Vorrendal::SBFireCracker*>(level().GetTile(3, 2));
    ASSERT_NE(cracker, nullptr);
    const auto aim = AimBeside(3, 2);
    ASSERT_TRUE(aim);
    const engine::Image idle = Capture("specials_rockets_idle");
    ASSERT_TRUE(ShootAndLand(aim->screenPoint));
    // A quarter of a second at 60 steps a second, when the rockets are expected to be on their
    // way.
    rig.Step(15);
    const engine::Image flying = Capture("specials_rockets");
    for (size_t i = 0; i < cracker->rockets.size(); ++i) {
        // A rocket no longer active ends the test here, before an outdated position is used to
        // pick a pixel. The index counts from 0, the label below from 1.
        ASSERT_TRUE(cracker->rockets[i]->ActiveSelf()) << i;
        ExpectChanged(idle, flying, OnScreen(cracker->rockets[i]->Position()), "rocket " + std::to_string(i + 1));
    }
    ExpectNoPlaceholders();
}

TEST_F(SpecialsWindow, TheColourBombsTrailsLeadToWhatItTakes) {
    NEEDS_DISPLAY();
    ASSERT_TRUE(Open(SpecialLevel::Blasts));
    const auto aim = AimBeside(3, 7);
    ASSERT_TRUE(aim);
    const engine::Image idle = Capture("specials_trails_idle");
    ASSERT_TRUE(ShootAndLand(aim->screenPoint));
    rig.Step(8);
    const engine::Image trails = Capture("specials_trails");
    // The trails are children of the pool's own object. Those not in use are inactive, so the loop
    // skips them.
    Vorrendal::ObjectPool* pool = screen->FxPool->ColorBombTrailBubblePool.Get();
    int seen = 0;
    for (engine::GameObject* t : pool->GetGameObject()->Children())
        if (t->ActiveSelf()) {
            ExpectChanged(idle, trails, OnScreen(t->Position()), "a trail");
            ++seen;
        }
    // Without this count the test would pass with no trail at all, since the loop would then check
    // nothing.
    EXPECT_GE(seen, 2) << "one to the bomb, one to each bubble of its colour";
    ExpectNoPlaceholders();
}

TEST_F(SpecialsWindow, TheTintBombRepaintsItsNeighboursInTheShotsColour) {
    NEEDS_DISPLAY();
    ASSERT_TRUE(Open(SpecialLevel::Blasts));
    auto* tint = dynamic_cast<Vorrendal::SpecialBubble*>(level().GetTile(3, 5));
    ASSERT_NE(tint, nullptr);
    const auto aim = AimBeside(3, 5);
    ASSERT_TRUE(aim);
    Bubble* shot = ShootAndLand(aim->screenPoint);
    ASSERT_TRUE(shot);
    // Nothing is stepped between the landing and this check, because the repainted neighbours are
    // about to pop and their tiles would be gone.
    ASSERT_TRUE(tint->isResolved);
    // The frame of the landing: the neighbours above wear the shot's colour before they pop.
    const engine::Image repainted = Capture("specials_tint");
    // The shot's own pixel is the reference, so the test holds for whichever colour the seed
    // deals.
    const Rgba8 shotColour = WindowRig::PixelAt(repainted, CellOnScreen(shot->Row, shot->Column));
    // Rows are staggered by half a bubble, so the cells touching (3, 5) from above are columns 5
    // and 6 of row 2.
    for (auto [r, c] : {std::pair{2, 5}, std::pair{2, 6}}) {
        auto* b = dynamic_cast<Vorrendal::ColorBubble*>(level().GetTile(r, c));
        ASSERT_NE(b, nullptr);
        // The type shows that the rule was applied, the pixel below that the new colour was also
        // drawn.
        EXPECT_EQ(b->Type, dynamic_cast<Vorrendal::ColorBubble*>(shot)->Type);
        EXPECT_LT(WindowRig::ColourDistance(WindowRig::PixelAt(repainted, CellOnScreen(r, c)), shotColour), 30)
            << r << "," << c;
    }
    ExpectNoPlaceholders();
}

TEST_F(SpecialsWindow, AHorizontalBombsRowGoesLeftToRight) {
    NEEDS_DISPLAY();
    ASSERT_TRUE(Open(SpecialLevel::Bombs));
    const auto aim = AimBeside(5, 6);
    ASSERT_TRUE(aim);
    const engine::Image idle = Capture("specials_row_idle");
    ASSERT_TRUE(ShootAndLand(aim->screenPoint));
    // 0.3 s on, then three of the row's 0.05 s steps.
    rig.Step(18 + 1 + 7);
    // The 26 steps come to about 0.43 s. At one cell every 0.05 s after the first 0.3 s, column 0
    // is gone by now, while column 9 would be due near 0.3 + 9 × 0.05 = 0.75 s.
    const engine::Image going = Capture("specials_row");
    ExpectChanged(idle, going, CellOnScreen(5, 0), "the row's first bubble gone");
    // Paired with the check above, this tells a row going one by one from a row that vanishes all
    // at once.
    EXPECT_LT(WindowRig::ColourDistance(WindowRig::PixelAt(idle, CellOnScreen(5, 9)),
                                        WindowRig::PixelAt(going, CellOnScreen(5, 9))),
              kChanged)
        << "its last one still there";
    ExpectNoPlaceholders();
}

TEST_F(SpecialsWindow, AChameleonChangesAfterATurnAndAWingedBubbleFliesToANewCell) {
    NEEDS_DISPLAY();
    ASSERT_TRUE(Open(SpecialLevel::WingsChameleon));
    Bubble* chameleon = level().GetTile(0, 10);
    Bubble* winged = level().GetTile(2, 1);
    ASSERT_TRUE(chameleon && winged && winged->isFlyingBubble);
    Vorrendal::BlockerFlyingBubble* wings = testing_support::WingsOf(*winged);
    // The target is the cell touching the winged bubble at (2, 1) from above, not a special: a red
    // shot beside it pops the reds that hold the wings.
    const auto aim = AimBeside(1, 0);
    ASSERT_TRUE(aim);
    const engine::Image before = Capture("specials_chameleon_before");
    ASSERT_TRUE(ShootAndLand(aim->screenPoint));
    // The picture is timed from the start of the flight and not from the landing, because the pop
    // in between takes time of its own.
    ASSERT_TRUE(rig.StepUntil([&] { return wings->isFlyingToNewLocation; }, 120)) << "the wings never flew";
    rig.Step(30);
    const engine::Image flying = Capture("specials_wings_flying");
    // In flight the bubble is between cells, so its object's position is used; once it has
    // settled, its row and column are.
    ExpectChanged(before, flying, OnScreen(winged->GetGameObject()->Position()), "the winged bubble mid-flight");
    // Both are needed: the board may have no work left while the next bubble is still being
    // loaded. The limit is 600 steps, 10 s.
    ASSERT_TRUE(rig.StepUntil([&] { return !logic().HasPendingWork() && Playable(); }, 60 * 10));
    rig.Step(30);
    const engine::Image after = Capture("specials_wings_settled");
    ExpectChanged(before, after, CellOnScreen(winged->Row, winged->Column), "the winged bubble settled");
    ExpectChanged(before, after, CellOnScreen(0, 10), "the chameleon's new colour");
    ExpectNoPlaceholders();
}

TEST_F(SpecialsWindow, WebbedBubblesAndIronShowOnTheBoard) {
    NEEDS_DISPLAY();
    ASSERT_TRUE(Open(SpecialLevel::Webs));
    const engine::Image board = Capture("specials_webs_iron");
    // A web's threads cross at its bubble's centre; a bubble of the same colour without one shows
    // its plain colour there.
    ASSERT_TRUE(level().GetTile(1, 1)->hasSpiderWeb);
    // The two tiles share a colour, so the web is what can set their centre pixels apart. No shot
    // is fired in this test; the picture is of the opening board.
    ASSERT_FALSE(level().GetTile(1, 2)->hasSpiderWeb);
    EXPECT_GT(WindowRig::ColourDistance(WindowRig::PixelAt(board, CellOnScreen(1, 1)),
                                        WindowRig::PixelAt(board, CellOnScreen(1, 2))),
              kChanged)
        << "the webbed bubble";
    // Iron is grey metal.
    const Rgba8 iron = WindowRig::PixelAt(board, CellOnScreen(2, 0));
    // Grey means red and blue lie close together, and the next check rules out near black. A pixel
    // with red 130 and blue 140 passes both; a strong red with 220 and 40 fails here, and one with
    // 10 and 10 fails below.
    EXPECT_LT(std::abs(static_cast<int>(iron.r) - static_cast<int>(iron.b)), 40) << WindowRig::Show(iron);
    EXPECT_GT(static_cast<int>(iron.r), 80) << WindowRig::Show(iron);
    ExpectNoPlaceholders();
}

}  // namespace
