// The factory: which bubble each tile becomes, the attempt's stored colour order, and the
// shooter's colour set.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/board/BlockerBubble.h"
#include "game/board/BlockerChameleonBubble.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/BubbleCover.h"
#include "game/board/CollectableBubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/ListShuffle.h"
#include "game/board/SpecialBubble.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/board/BubblesFixture.h"

namespace {

using bubbles_tests::BubblesFixture;
using engine::GameObject;
using Vorrendal::BlockerBubbleType;
using Vorrendal::Bubble;
using Vorrendal::BubbleFactory;
using Vorrendal::ColorBubble;
using Vorrendal::ColorBubbleType;
using Vorrendal::CoverType;
using Vorrendal::RandomBubbleType;
using Vorrendal::SpecialBubbleType;

constexpr ColorBubbleType R = ColorBubbleType::Red;
constexpr ColorBubbleType G = ColorBubbleType::Green;
constexpr ColorBubbleType B = ColorBubbleType::Blue;
constexpr ColorBubbleType P = ColorBubbleType::Purple;
constexpr ColorBubbleType Y = ColorBubbleType::Yellow;

// Adds ways to write and read the colour order kept in the prefs, and to read the factory's lists
// of pools back as colours, so that tests can compare plain colour lists.
class FactoryTest : public BubblesFixture {
protected:
    // Writes the count and then one key for each place. Keys beyond the new count are left as they
    // were, so a shorter order written over a longer one leaves the old tail in the store.
    void StoreOrder(const std::vector<int>& values) {
        auto& prefs = engine::PrefsStore::Current();
        prefs.SetInt(BubbleFactory::kColorCountKey, static_cast<int>(values.size()));
        for (size_t i = 0; i < values.size(); ++i) prefs.SetInt(BubbleFactory::ColorKey(static_cast<int>(i)), values[i]);
    }
    // Reads the prefs directly and not through the factory, so it shows what was really stored. A
    // missing count gives an empty list, and so does a negative one; a missing place reads as -1.
    std::vector<ColorBubbleType> StoredOrder() const {
        auto& prefs = engine::PrefsStore::Current();
        std::vector<ColorBubbleType> out;
        for (int i = 0; i < prefs.GetInt(BubbleFactory::kColorCountKey, 0); ++i)
            out.push_back(static_cast<ColorBubbleType>(prefs.GetInt(BubbleFactory::ColorKey(i), -1)));
        return out;
    }
    std::vector<ColorBubbleType> RandomizedOrder() const { return ColoursOf(factory->RandomizedColorBubblePrefabs); }
    std::vector<ColorBubbleType> ShooterSet() const { return ColoursOf(factory->ShootingColorBubblePrefabs); }

    // The factory's lists hold pools, so each one is matched by address against the pools of the
    // five colours. Order and repeats are kept. A pool matching none of the five adds nothing,
    // which a comparison with the expected list shows as a missing entry.
    std::vector<ColorBubbleType> ColoursOf(const Vorrendal::PoolList& pools) const {
        std::vector<ColorBubbleType> out;
        for (const auto& ref : pools)
            for (ColorBubbleType c : {R, G, B, P, Y})
                if (ref.Get() == bubblePool->GetColorBubblePool(c)) out.push_back(c);
        return out;
    }
};

// Makes a tile and runs the setters on it from left to right. A setter may take the tile's own
// type through auto&, or the TileInfo base, as web and wings do below, so one setter can serve
// several kinds of tile.
template <class T> std::shared_ptr<T> Tile(auto... setters) {
    auto t = std::make_shared<T>();
    (setters(*t), ...);
    return t;
}

// ---- Tiles ----

TEST_F(FactoryTest, EachTileKindBecomesItsBubble) {
    // The order must be stored before PreLevelInitialize, which then uses it instead of shuffling
    // the record's colours. That gives the random tiles fixed results: RandomN takes place (N - 1)
    // mod 3, so Random5 takes place 1, Red, and Random7 takes place 0, Green.
    StoreOrder({1, 0, 2});  // Green, Red, Blue
    factory->PreLevelInitialize(Record({R, G, B}));

    struct Case {
        const char* name;
        std::shared_ptr<Vorrendal::TileInfo> tile;
        const char* sprite;  // what the made bubble shows; empty for no bubble
        bool web;
        bool wings;
        CoverType cover;
    };
    const auto web = [](Vorrendal::TileInfo& t) { t.hasSpiderWeb = true; };
    const auto wings = [](Vorrendal::TileInfo& t) { t.isFlyingBubble = true; };
    const Case cases[] = {
        {"colour", Tile<Vorrendal::BubbleTileInfo>([](auto& t) { t.Type = P; }), "bubble/Purple", false, false,
         CoverType::None},
        {"iced colour with web and wings",
         Tile<Vorrendal::BubbleTileInfo>([](auto& t) { t.Type = Y; t.CoverType = CoverType::Ice; }, web, wings),
         "bubble/Yellow", true, true, CoverType::Ice},
        // A chameleon keeps its template's colour whatever the tile says.
        {"chameleon", Tile<Vorrendal::BubbleTileInfo>([](auto& t) { t.Type = Y; t.hasChameleon = true; }),
         "blocker/Chameleon/Red", false, false, CoverType::None},
        {"random chameleon",
         Tile<Vorrendal::RandomBubbleTileInfo>([](auto& t) { t.Type = RandomBubbleType::Random2; t.hasChameleon = true; }),
         "blocker/Chameleon/Red", false, false, CoverType::None},
        {"Random1 is the first of the order",
         Tile<Vorrendal::RandomBubbleTileInfo>([](auto& t) { t.Type = RandomBubbleType::Random1; }), "bubble/Green",
         false, false, CoverType::None},
        {"Random5 is 4 mod 3",
         Tile<Vorrendal::RandomBubbleTileInfo>([](auto& t) { t.Type = RandomBubbleType::Random5; }), "bubble/Red",
         false, false, CoverType::None},
        {"Random3", Tile<Vorrendal::RandomBubbleTileInfo>([](auto& t) { t.Type = RandomBubbleType::Random3; }),
         "bubble/Blue", false, false, CoverType::None},
        {"Random7 is 6 mod 3",
         Tile<Vorrendal::RandomBubbleTileInfo>(
             [](auto& t) { t.Type = RandomBubbleType::Random7; t.CoverType = CoverType::Cloud; }, web),
         "bubble/Green", true, false, CoverType::Cloud},
        // A blocker takes neither web nor wings from its tile.
        {"iron with web", Tile<Vorrendal::BlockerTileInfo>([](auto& t) { t.BubbleType = BlockerBubbleType::IronBubble; }, web, wings),
         "blocker/IronBubble", false, false, CoverType::None},
        {"web cell", Tile<Vorrendal::BlockerTileInfo>([](auto& t) { t.BubbleType = BlockerBubbleType::SpiderWeb; }),
         "blocker/SpiderWeb", false, false, CoverType::None},
        {"chameleon blocker", Tile<Vorrendal::BlockerTileInfo>([](auto& t) { t.BubbleType = BlockerBubbleType::Chameleon; }),
         "blocker/Chameleon/Red", false, false, CoverType::None},
        {"special with web and wings",
         Tile<Vorrendal::BoosterTileInfo>([](auto& t) { t.BubbleType = SpecialBubbleType::FireCrackers; }, web, wings),
         "special/FireCrackers", true, true, CoverType::None},
        {"recipe", Tile<Vorrendal::CollectableTileInfo>([](auto&) {}, web), "collectable/Recipe", false, false,
         CoverType::None},
        {"fixed queue tile", Tile<Vorrendal::FixedBubbleTileInfo>([](auto&) {}), "", false, false, CoverType::None},
        {"empty", nullptr, "", false, false, CoverType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = factory->CreateBubble(c.tile);
        if (!*c.sprite) {
            EXPECT_EQ(o, nullptr);
            continue;
        }
        // Everything below reads through the bubble. A failure here ends the whole test, so the
        // rows after it are not run.
        ASSERT_NE(o, nullptr);
        Bubble* b = o->GetComponent<Bubble>();
        EXPECT_TRUE(o->ActiveInHierarchy());
        EXPECT_EQ(b->gameLogic.Get(), logic);
        EXPECT_EQ(b->spriteRenderer->Sprite(), c.sprite);
        EXPECT_EQ(b->hasSpiderWeb, c.web);
        EXPECT_EQ(b->isFlyingBubble, c.wings);
        EXPECT_EQ(b->Row, -1);  // placing it is the level screen's work
        // For a bubble without a colour part the cover type is not compared; the count of cover
        // children below is then the only check on it.
        if (ColorBubble* color = b->colorBubble()) {
            EXPECT_EQ(color->CoverType, c.cover);
        }
        // Only the cover is added here, as the second child; web and wings overlays come from the
        // level screen.
        int covers = 0, overlays = 0;
        // Each comparison adds 1 when the child has that component. The overlay count must stay 0
        // even in rows where hasSpiderWeb or isFlyingBubble is true: creating the bubble sets the
        // flags and nothing more.
        for (GameObject* child : o->Children()) {
            covers += child->GetComponent<Vorrendal::BubbleCover>() != nullptr;
            overlays += child->GetComponent<Vorrendal::BlockerBubble>() != nullptr;
        }
        EXPECT_EQ(covers, c.cover == CoverType::None ? 0 : 1);
        EXPECT_EQ(overlays, 0);
        if (c.cover != CoverType::None) {
            EXPECT_NE(o->GetChild(1)->GetComponent<Vorrendal::BubbleCover>(), nullptr);
        }
    }
    EXPECT_FALSE(rig.HasLog(engine::LogLevel::Error, ""));
}

TEST_F(FactoryTest, WingsAreBoundToTheirBubbleAndLiftItsSprite) {
    ColorBubble* b = factory->CreateBubbleWithColor(B)->GetComponent<ColorBubble>();
    factory->AddFlyingWings(b);
    // The wings become the second child of this plain bubble, the same place a cover takes on a
    // covered tile.
    auto* wings = b->GetGameObject()->GetChild(1)->GetComponent<Vorrendal::BlockerFlyingBubble>();
    ASSERT_NE(wings, nullptr);
    EXPECT_EQ(wings->attachedBubble.Get(), b);
    EXPECT_EQ(wings->gameLogic.Get(), logic);
    EXPECT_EQ(b->spriteRenderer->SortingOrder(), 3);
    EXPECT_FALSE(wings->shouldFlyToNewLocation);
    EXPECT_FALSE(wings->isFlyingToNewLocation);
}

// ---- The stored colour order ----

TEST_F(FactoryTest, TheFirstAttemptStoresAShuffledOrderAndLaterOnesReuseIt) {
    // The record is kept in a variable because PreLevelInitialize reorders its AvailableColors,
    // which is compared with the stored order below.
    auto record = Record({R, G, B, P});
    factory->PreLevelInitialize(record);
    const std::vector<ColorBubbleType> stored = StoredOrder();
    ASSERT_EQ(stored.size(), 4u);
    // The shuffle may give any order, so only the contents are compared. This form of
    // is_permutation reads as many values from the second list as the first one has, which is why
    // the size is asserted beforehand.
    EXPECT_TRUE(std::is_permutation(stored.begin(), stored.end(), std::vector{R, G, B, P}.begin()));
    EXPECT_EQ(record->AvailableColors, stored);  // shuffled in place
    EXPECT_EQ(RandomizedOrder(), stored);

    // A retry: Reset, then the order read back, never written again.
    factory->Reset();
    EXPECT_TRUE(factory->RandomizedColorBubblePrefabs.empty());
    // The retry gets a record with other colours, Yellow and Red. If the first order still comes
    // out, it can only have been read from the prefs.
    factory->PreLevelInitialize(Record({Y, R}));
    EXPECT_EQ(StoredOrder(), stored);
    EXPECT_EQ(RandomizedOrder(), stored);
}

TEST_F(FactoryTest, ACorruptStoredOrderIsRebuiltFromTheLevel) {
    struct Case {
        const char* name;
        std::vector<int> values;
        int count;  // stored count, when not the number of values
    };
    // One bad entry voids the whole order: {0, 5} is not cut down to {0} but rebuilt from the
    // level's colours. Counts of 0, 6 and -3 are refused in the same way, as is a count that
    // promises more places than were stored.
    const Case cases[] = {
        {"count 0", {}, 0},
        {"count 6", {0, 1, 2, 3, 4, 0}, 6},
        {"negative count", {}, -3},
        {"a value of 5", {0, 5}, 2},
        {"a negative value", {-1, 2}, 2},
        {"a missing place", {0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a store without the keys of the row before. Otherwise "a missing place"
        // could find a value at place 1 left by an earlier row and pass as a valid order.
        engine::PrefsStore::Install(nullptr);
        // The warning is counted, not just looked for, so those of earlier rows have to go first.
        rig.ClearLogs();
        StoreOrder(c.values);
        // Replaces the count StoreOrder wrote from the number of values. Only this lets a row
        // claim -3 places, or 2 places with one value stored.
        engine::PrefsStore::Current().SetInt(BubbleFactory::kColorCountKey, c.count);
        factory->Reset();
        factory->PreLevelInitialize(Record({Y, P}));
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "Colour order invalid, rebuilt"), 1);
        const auto stored = StoredOrder();
        // Two colours have just two possible orders, so both are accepted. The rebuilt order must
        // also have replaced the corrupt one in the prefs, since that is where it is read from.
        EXPECT_TRUE(stored == std::vector({Y, P}) || stored == std::vector({P, Y}));
        EXPECT_EQ(RandomizedOrder(), stored);
    }
    // A colour key holding text reads as missing too.
    engine::PrefsStore::Install(nullptr);
    rig.ClearLogs();
    // Place 1 first gets a valid number and is then overwritten with text, so the text is the only
    // thing wrong with this order.
    StoreOrder({0, 1});
    engine::PrefsStore::Current().SetString(BubbleFactory::ColorKey(1), "Green");
    factory->Reset();
    // With a single colour the rebuilt order has one possible outcome and can be compared exactly.
    factory->PreLevelInitialize(Record({B}));
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Warning, "Colour order invalid, rebuilt"));
    EXPECT_EQ(RandomizedOrder(), std::vector({B}));
}

// PreLevelInitialize is not called here, so there are no colours to take a place from, and a place
// modulo zero colours has no meaning. The factory has to answer with an error and no bubble.
TEST_F(FactoryTest, ARandomTileWithoutAColourOrderStaysEmpty) {
    auto tile = Tile<Vorrendal::RandomBubbleTileInfo>([](auto& t) { t.Type = RandomBubbleType::Random4; });
    EXPECT_EQ(factory->CreateBubble(tile), nullptr);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "needs a colour order"));
}

// ---- The shooter's colours ----

TEST_F(FactoryTest, TheShooterTakesEachBoardColourOnceInReadingOrder) {
    auto level = Grid();
    const auto put = [&](ColorBubbleType c, int row, int column) {
        Place(*level, factory->CreateBubbleWithColor(c)->GetComponent<Bubble>(), row, column);
    };
    // The board is read row by row and from left to right, not in the order of placing by chance:
    // Yellow at (0, 5), Red at (0, 7), then the second Yellow, which adds nothing.
    put(Y, 0, 5);
    put(R, 0, 7);
    put(Y, 1, 0);
    Place(*level, factory->CreateBubble(Tile<Vorrendal::BlockerTileInfo>([](auto&) {}))->GetComponent<Bubble>(), 1, 2);
    // A chameleon counts with its current colour.
    auto* chameleon = factory->GetChameleonBubble()->GetComponent<Vorrendal::BlockerChameleonBubble>();
    // A chameleon starts out red, and Red is already on the board. Changing it to Green makes its
    // current colour show up as an entry of its own.
    chameleon->Type = G;
    Place(*level, chameleon, 2, 9);
    factory->PostTurnSetup(*level);
    EXPECT_EQ(ShooterSet(), std::vector({Y, R, G}));

    // This call takes the record's list as it stands, repeats included, so Blue appears twice. It
    // replaces the set found on the board and does not add to it.
    factory->ResetAvailableShootingBubbles(*Record({B, P, B}));
    EXPECT_EQ(ShooterSet(), std::vector({B, P, B}));
}

TEST_F(FactoryTest, AnAllRedBoardShootsRedAndAnEmptyOneFallsBackToBlue) {
    auto level = Grid();
    for (int c = 0; c < 4; ++c) Place(*level, factory->CreateBubbleWithColor(R)->GetComponent<Bubble>(), 0, c);
    factory->PostTurnSetup(*level);
    EXPECT_EQ(ShooterSet(), std::vector({R}));
    // The draw is random, so one red bubble would prove little. With Red as the only entry, all
    // twenty must be red.
    for (int i = 0; i < 20; ++i) {
        GameObject* o = factory->CreateRandomColorBubble();
        EXPECT_EQ(o->GetComponent<ColorBubble>()->Type, R);
        EXPECT_EQ(o->GetComponent<Bubble>()->gameLogic.Get(), logic);
    }

    // A level with nothing placed in it must empty the set, not leave Red from the turn before.
    // The random bubble then has nothing to draw from and falls back to Blue.
    factory->PostTurnSetup(Vorrendal::Level(3, 11));
    EXPECT_TRUE(ShooterSet().empty());
    EXPECT_EQ(factory->CreateRandomColorBubble()->GetComponent<ColorBubble>()->Type, B);
}

// ---- The shuffle ----

TEST(ListShuffleTest, ShufflesAreUniformAndRepeatableFromASeed) {
    // All shuffles draw from this one generator. Seeding it makes the counts below the same on
    // every run, so the tolerance cannot fail by chance now and then.
    Vorrendal::ListShuffle::Rng.Seed(7);
    std::map<std::vector<int>, int> seen;
    std::vector<std::vector<int>> firstRun;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{1, 2, 3};
        Vorrendal::ListShuffle::Shuffle(v);
        ++seen[v];
        if (i < 5) firstRun.push_back(v);
    }
    // Three values have 3! = 6 orders. The size is checked separately because the loop below
    // visits only orders that occurred and would not notice one that never did.
    EXPECT_EQ(seen.size(), 6u);
    // 6000 shuffles over 6 orders give 1000 each on average. The standard deviation is about 29,
    // so a margin of 150 is wide for an even shuffle but still catches a clear bias.
    for (const auto& [order, n] : seen) EXPECT_NEAR(n, 1000, 150);

    // The same seed has to replay the sequence from its start, so the first five results are
    // enough to compare. Each list must again begin as 1, 2, 3, since the shuffle works on the
    // order it is given.
    Vorrendal::ListShuffle::Rng.Seed(7);
    for (const auto& expected : firstRun) {
        std::vector<int> v{1, 2, 3};
        Vorrendal::ListShuffle::Shuffle(v);
        EXPECT_EQ(v, expected);
    }
    // Lists with nothing to swap: a single value must stay as it is, and for the empty list it is
    // enough that the call returns.
    std::vector<int> one{4};
    std::vector<int> none;
    Vorrendal::ListShuffle::Shuffle(one);
    Vorrendal::ListShuffle::Shuffle(none);
    EXPECT_EQ(one, std::vector{4});
}

}  // namespace
