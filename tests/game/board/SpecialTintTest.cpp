// The tint bomb and the colour bomb: the colour they choose, what they repaint or take, and when
// it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "game/board/BlockerChameleonBubble.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/BlockerSpiderWeb.h"
#include "game/board/CollectableBubble.h"
#include "game/board/FxPool.h"
#include "game/board/SBColorBomb.h"
#include "game/board/SBTintBomb.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using testing_support::PictureCell;
using turn_tests::Departures;
using turn_tests::EventLog;
using turn_tests::TurnFixture;

class SpecialTint : public TurnFixture {
protected:
    // A colour bubble of the pools, bound to the resolver and not placed: a shot as it lands.
    ColorBubble* Loose(ColorBubbleType colour) {
        return board.factory->CreateBubbleWithColor(colour)->GetComponent<ColorBubble>();
    }
    // The colours of the board's colour bubbles in reading order.
    std::vector<ColorBubbleType> BoardColours() {
        std::vector<ColorBubbleType> out;
        for (const auto& row : level().Tiles)
            for (const auto& cell : row)
                if (auto* c = BubbleAs<ColorBubble>(cell.Get())) out.push_back(c->Type);
        return out;
    }
    // The colour a draw from the board gives after seeding with `seed`.
    ColorBubbleType DrawnColour(uint64_t seed) {
        const auto colours = BoardColours();
        engine::Random::Seed(seed);
        const ColorBubbleType drawn = colours[engine::Random::Index(colours.size())];
        engine::Random::Seed(seed);
        return drawn;
    }
    static bool HasChild(Bubble* b, bool web) {
        for (engine::GameObject* child : b->GetGameObject()->Children())
            if (web ? child->GetComponent<BlockerSpiderWeb>() != nullptr
                    : child->GetComponent<BlockerFlyingBubble>() != nullptr)
                return true;
        return false;
    }
};

// ---- Tint bomb ----

TEST_F(SpecialTint, ARedShotRepaintsTheNeighboursRedAndPopsThemWithTheRedClusterTheyJoin) {
    // The shot lands at (1, 1): the bomb's other neighbours are G (0, 0), K (0, 2) and Y (1, 0).
    Build(R"(
G St K G R
 Y . B R
. . . . .
)");
    EventLog events(rig);
    Bubble* recipe = level().GetTile(0, 2);
    Fire(ColorBubbleType::Red, 0, 1, 1, 1);
    rig.Step(FlightFrames(1, 1));
    // Repainted at the landing: new red bubbles in the cells, the recipe kept.
    for (auto [r, c] : {std::pair{0, 0}, std::pair{1, 0}}) {
        auto* painted = BubbleAs<ColorBubble>(level().GetTile(r, c));
        ASSERT_NE(painted, nullptr) << r << "," << c;
        EXPECT_EQ(painted->Type, ColorBubbleType::Red);
        EXPECT_TRUE(painted->IsBeingDestroyed);
    }
    EXPECT_EQ(level().GetTile(0, 2), recipe);
    EXPECT_EQ(rig.CountLogs("Bubbles to explode are 6"), 1) << "2 new, their cluster of 3 with the shot, the bomb";
    Quiet();
    // The cluster is the new two and the shot; the reds on the right do not touch them.
    EXPECT_EQ(Print(), ". . K G R\n . . B R\n. . . . .\n");
    ExpectTurnCompletedOnce(events);
}

TEST_F(SpecialTint, RepaintingStripsWebsAndWingsKeepsCollectablesAndTakesIronAndUnresolvedSpecials) {
    Build(R"(
Gw Bf .
 St I
Sb K .
)");
    auto* tint = board.As<SBTintBomb>(1, 0);
    Bubble* recipe = level().GetTile(2, 1);
    auto* bomb = board.As<SpecialBubble>(2, 0);
    const std::vector<engine::Ref<Bubble>> old{level().GetTile(0, 0), level().GetTile(0, 1), level().GetTile(1, 1),
                                               bomb};
    std::vector<engine::Vec3> places;
    for (const auto& ref : old) places.push_back(ref->GetGameObject()->Position());
    const auto list = tint->Resolve(level(), Loose(ColorBubbleType::Purple));
    const std::pair<int, int> cells[] = {{0, 0}, {0, 1}, {1, 1}, {2, 0}};
    for (size_t i = 0; i < std::size(cells); ++i) {
        const auto [r, c] = cells[i];
        SCOPED_TRACE(testing::Message() << r << "," << c);
        Bubble* cell = level().GetTile(r, c);
        auto* painted = BubbleAs<ColorBubble>(cell);
        ASSERT_NE(painted, nullptr);
        EXPECT_EQ(painted->Type, ColorBubbleType::Purple);
        EXPECT_FALSE(painted->hasSpiderWeb);
        EXPECT_FALSE(painted->isFlyingBubble);
        EXPECT_FALSE(HasChild(painted, true));
        EXPECT_FALSE(HasChild(painted, false));
        EXPECT_EQ(painted->Row, r);
        EXPECT_EQ(painted->Column, c);
        EXPECT_EQ(painted->GetGameObject()->Position(), places[i]);
        EXPECT_EQ(painted->GetGameObject()->Parent(), board.grid);
    }
    for (const auto& ref : old) EXPECT_FALSE(ref->GetGameObject()->ActiveInHierarchy()) << "back in its pool";
    EXPECT_FALSE(bomb->isResolved) << "replaced, not set off";
    EXPECT_EQ(level().GetTile(2, 1), recipe);
    // The four new, the first one's purple cluster ((2, 0) touches it only through the bomb and
    // the recipe), the bomb.
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list.front(), level().GetTile(0, 0));
    EXPECT_EQ(list.back(), tint);
}

TEST_F(SpecialTint, WithoutAColourShotItTintsInAColourDrawnFromTheBoardsColourBubbles) {
    constexpr const char* kBoard = R"(
G G G B
 St Y .
G . . .
)";
    const struct {
        const char* name;
        bool booster;
    } cases[] = {{"no shot", false}, {"a booster", true}};
    for (const auto& c : cases)
        for (uint64_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            Build(kBoard);
            Bubble* shot = c.booster ? Booster(IGBBubbleType::RainbowBubble) : nullptr;
            const ColorBubbleType want = DrawnColour(seed);
            board.As<SBTintBomb>(1, 0)->Resolve(level(), shot);
            auto* painted = BubbleAs<ColorBubble>(level().GetTile(1, 1));
            ASSERT_NE(painted, nullptr);
            EXPECT_EQ(painted->Type, want);
        }
}

TEST_F(SpecialTint, WithNoColourBubbleOnTheBoardItTakesOnlyItself) {
    Build(R"(
I St Sb
 I K
)");
    auto* tint = board.As<SBTintBomb>(0, 1);
    const std::string before = Print();
    EXPECT_EQ(tint->Resolve(level(), nullptr), std::vector<Bubble*>{tint});
    EXPECT_EQ(Print(), before);
}

// ---- Colour bomb ----

// Two of each kind; row 0 sits above the view when the grid is raised.
constexpr const char* kKinds = R"(
R R B Sh I Sc
 B C Sb Sh I
R . I . Sb K
)";

TEST_F(SpecialTint, AColourBombTakesTheVisibleBubblesOfItsShotsColourOrKind) {
    struct Case {
        const char* name;
        // The shot as the bomb is handed it, made on the board.
        std::function<Bubble*()> shot;
        // Cells the bomb takes besides itself, in reading order.
        std::vector<std::pair<int, int>> taken;
    };
    const Case cases[] = {
        {"a red shot", [this] { return Loose(ColorBubbleType::Red); }, {{1, 1}, {2, 0}}},
        {"a red chameleon",
         [this] {
             auto* chameleon = board.factory->GetChameleonBubble()->GetComponent<ColorBubble>();
             chameleon->Type = ColorBubbleType::Red;
             return static_cast<Bubble*>(chameleon);
         },
         {{1, 1}, {2, 0}}},
        // The touched special itself is left out; the resolver adds it back.
        {"a horizontal bomb", [this] { return level().GetTile(1, 3); }, {}},
        {"a bomb", [this] { return level().GetTile(2, 4); }, {{1, 2}}},
        {"iron", [this] { return level().GetTile(1, 4); }, {{1, 4}, {2, 2}}},
        {"a recipe", [this] { return level().GetTile(2, 5); }, {}},
        {"a beam booster", [this] { return static_cast<Bubble*>(Booster(IGBBubbleType::Beam)); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(kKinds);
        // The chameleon reads red whatever colour its pool object last had.
        BubbleAs<ColorBubble>(level().GetTile(1, 1))->Type = ColorBubbleType::Red;
        // Row 0 out of view: none of its bubbles qualify.
        board.grid->SetPosition({0, 0.6f, 0});
        ASSERT_FALSE(level().GetTile(0, 0)->isVisible());
        ASSERT_TRUE(level().GetTile(1, 0)->isVisible());
        auto* bomb = board.As<SBColorBomb>(0, 5);
        Bubble* shot = c.shot();
        std::vector<Bubble*> want;
        for (auto [r, col] : c.taken) want.push_back(level().GetTile(r, col));
        const auto aoe = SBColorBomb::ResolveAOE(level(), shot);
        EXPECT_EQ(aoe, want) << "the preview";
        EXPECT_FALSE(bomb->isResolved) << "the preview marks nothing";
        EXPECT_TRUE(bomb->bubbles.empty());
        want.push_back(bomb);
        EXPECT_EQ(bomb->Resolve(level(), shot), want);
        EXPECT_TRUE(bomb->isResolved);
        std::vector<Bubble*> kept;
        for (const auto& ref : bomb->bubbles) kept.push_back(ref.Get());
        EXPECT_EQ(kept, want);
    }
}

TEST_F(SpecialTint, AColourBombWithNoShotOrARainbowDrawsAColourFromEveryColourBubble) {
    const struct {
        const char* name;
        bool rainbow;
    } cases[] = {{"no shot", false}, {"rainbow booster", true}};
    for (const auto& c : cases)
        for (uint64_t seed : {5u, 6u, 7u}) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            Build(kKinds);
            BubbleAs<ColorBubble>(level().GetTile(1, 1))->Type = ColorBubbleType::Blue;
            // Drawn among all colour bubbles, seen or not; only the seen ones are taken.
            board.grid->SetPosition({0, 0.6f, 0});
            Bubble* shot = c.rainbow ? Booster(IGBBubbleType::RainbowBubble) : nullptr;
            const ColorBubbleType colour = DrawnColour(seed);
            auto* bomb = board.As<SBColorBomb>(0, 5);
            std::vector<Bubble*> want;
            for (int r = 1; r < 3; ++r)
                for (int col = 0; col < 6; ++col)
                    if (auto* b = BubbleAs<ColorBubble>(level().GetTile(r, col)); b && b->Type == colour)
                        want.push_back(b);
            want.push_back(bomb);
            EXPECT_EQ(bomb->Resolve(level(), shot), want);
        }
    Build("I Sc\n .\n");
    EXPECT_EQ(board.As<SBColorBomb>(0, 1)->Resolve(level(), nullptr), std::vector<Bubble*>{level().GetTile(0, 1)})
        << "no colour bubble: only itself";
}

TEST_F(SpecialTint, ATouchedColourBombDrawsItsTrailsThenEverythingGoesAtOnceThreeTenthsLater) {
    Build(R"(
R B Sc B R
 R . . B
R . . . B
)");
    EventLog events(rig);
    Bubble* bomb = level().GetTile(0, 2);
    const std::vector<Bubble*> blues{level().GetTile(0, 1), level().GetTile(0, 3), level().GetTile(1, 3),
                                     level().GetTile(2, 4)};
    const uint64_t landing = rig.Frame() + static_cast<uint64_t>(FlightFrames(1, 2));
    Bubble* shot = Fire(ColorBubbleType::Blue, 0, 2, 1, 2);
    rig.Step(FlightFrames(1, 2));
    ASSERT_EQ(rig.Frame(), landing);
    // One trail to each bubble it took (the blue shot too) and one to itself, all from the bomb.
    std::vector<engine::GameObject*> trails;
    ObjectPool* pool = board.fxPool->ColorBombTrailBubblePool.Get();
    for (engine::GameObject* t : pool->GetGameObject()->Children())
        if (t->ActiveSelf()) trails.push_back(t);
    ASSERT_EQ(trails.size(), 6u);
    for (engine::GameObject* t : trails) EXPECT_EQ(t->Position(), bomb->GetGameObject()->Position());
    std::vector<Bubble*> watched = blues;
    watched.push_back(shot);
    watched.push_back(bomb);
    Departures d(watched);
    Watch(d);
    for (size_t i = 0; i < watched.size(); ++i) EXPECT_EQ(d.frames[i], After(landing, 0.3 + 0.015)) << i;
    EXPECT_EQ(Print(), "R . . . R\n R . . .\nR . . . .\n");
    ExpectTurnCompletedOnce(events);
}

TEST_F(SpecialTint, AColourBombSetOffByASpecialTakesItsKindAndThatSpecialGoesWithIt) {
    Build(R"(
G Sb G Sc Sb
 . . . .
)");
    EventLog events(rig);
    Bubble* hit = level().GetTile(0, 1);
    Bubble* other = level().GetTile(0, 4);
    auto* bomb = board.As<SBColorBomb>(0, 3);
    logic->currentTurnActive = true;
    logic->resolveSpecialBubble(bomb, hit);
    std::vector<Bubble*> kept;
    for (const auto& ref : bomb->bubbles) kept.push_back(ref.Get());
    EXPECT_EQ(kept, (std::vector<Bubble*>{other, bomb})) << "the special it was handed is not in its own list";
    Departures d({hit, other, bomb});
    Watch(d);
    EXPECT_NE(d.frames[0], 0u) << "added back by the resolver";
    EXPECT_EQ(d.frames[0], d.frames[1]);
    EXPECT_EQ(d.frames[0], d.frames[2]);
    EXPECT_EQ(Print(), ". . . . .\n . . . .\n");
    ExpectTurnCompletedOnce(events);
}

}  // namespace
