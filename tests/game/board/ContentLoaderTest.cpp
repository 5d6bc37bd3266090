/*
 * Checks how chapter JSON becomes records: what is read, what rejects a chapter, what only warns
 * and what passes in silence. Most loader tests start from one fixture chapter, change a place in
 * it through a JSON pointer, and compare the exact fault, warning or log line. Check and
 * CheckChapterCount take text and hand back a result to inspect, while LoadPacked reads from a
 * content folder and reports through the log, as Accept does for a finished check. Tests that look
 * at the log therefore create their rig before they call either of those two.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "game/board/ChapterContentLoader.h"
#include "game/board/ChapterData.h"
#include "game/board/LevelInfo.h"
#include "game/board/TileInfo.h"
#include "game/play/LevelGoal.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using engine::Json;
using engine::LogLevel;
using testing_support::ContentFolder;
using testing_support::FixtureChapterJson;
using testing_support::FixtureChapterText;
using testing_support::TestRig;

namespace {

// The member at the pointer, made when missing.
Json& At(Json& json, const std::string& pointer) { return json[Json::json_pointer(pointer)]; }

// Removes what the pointer names; the parent must exist, since at() throws otherwise. In an array
// the later elements move down by one, so a caller who removes several has to start with the
// highest index. A missing object key is passed over without an error, so a mistyped one leaves
// the JSON unchanged.
void Erase(Json& json, const std::string& pointer) {
    const Json::json_pointer ptr(pointer);
    Json& parent = json.at(ptr.parent_pointer());
    // The last part of a pointer is text. An array is erased by index, so "3" has to become 3
    // first; an object takes the text itself as its key.
    if (parent.is_array())
        parent.erase(static_cast<size_t>(std::stoul(ptr.back())));
    else
        parent.erase(ptr.back());
}

// Gives the log texts of one level that begin with the prefix, in the order of the log. Callers
// compare the whole list, which checks the wording and the number of lines in one go.
std::vector<std::string> Lines(const TestRig& rig, LogLevel level, std::string_view starting) {
    std::vector<std::string> lines;
    for (const std::string& text : rig.LogTexts(level))
        if (text.starts_with(starting)) lines.push_back(text);
    return lines;
}

// A dynamic_cast of null gives null, so an empty cell is false for whichever kind is asked.
template <class Kind> bool Is(const std::shared_ptr<TileInfo>& tile) { return dynamic_cast<Kind*>(tile.get()); }

}  // namespace

// Reads the unedited fixture and compares chosen fields with what its JSON says, including fields
// left out of the JSON, which must come back with their default values. It also requires empty
// fault and warning lists, so the edited cases further down can put each line they see down to
// their own edit.
TEST(ContentLoader, FixtureChapterPassesAndReadsEveryField) {
    const ChapterContentCheck check = ChapterContentLoader::Check(1, FixtureChapterText());
    // This has to stop the test on failure, because the chapter is dereferenced a few lines below.
    ASSERT_TRUE(check.Ok());
    EXPECT_EQ(check.faults, std::vector<std::string>{});
    EXPECT_EQ(check.warnings, std::vector<std::string>{});
    const ChapterData& chapter = *check.chapter;

    EXPECT_EQ(chapter.chapterNumber, 1);
    EXPECT_EQ(chapter.spriteBG, "chapter_bg_1");
    EXPECT_EQ(chapter.startLevel, 1);
    EXPECT_EQ(chapter.rewardChestData.AnchorLocation, engine::Vec2(0.5f, 0.1f));
    EXPECT_EQ(chapter.rewardChestData.silverChest.type, ChapterRewards::ChestTier::SilverChest);
    EXPECT_EQ(chapter.rewardChestData.silverChest.starsRequired, 20);
    EXPECT_FALSE(chapter.rewardChestData.silverChest.noRecipeChance);  // omitted
    EXPECT_TRUE(chapter.rewardChestData.goldenChest.noRecipeChance);
    // at() throws on an empty list, which fails the test instead of reading past the end.
    const ChapterData::Reward hook = chapter.rewardChestData.silverChest.rewards.at(0);
    // The whole record is compared, so the pre-game booster and the recipe name count too,
    // although the reward is an in-game booster.
    EXPECT_EQ(hook, (ChapterData::Reward{ChapterData::RewardType::Booster, ChapterData::BoosterType::InGameBooster,
                                         IGBBubbleType::Hook, PGBType::ExtraBubbles, 1, ""}));
    EXPECT_EQ(chapter.rewardChestData.goldenChest.rewards.at(0).recipeName, "Tomato Soup");
    ASSERT_EQ(chapter.pinTransforms.size(), 10u);
    EXPECT_EQ(chapter.pinTransforms[1], engine::Vec2(0.18f, 0.14f));

    ASSERT_EQ(chapter.levels.size(), 10u);
    // Level numbers run on from startLevel without a gap: with a start of 1, index 0 is level 1
    // and index 9 is level 10.
    for (int j = 0; j < 10; ++j) EXPECT_EQ(chapter.levels[static_cast<size_t>(j)].Number, 1 + j);
    const LevelInfo& first = chapter.levels[0];
    EXPECT_EQ(first.Rows, 3);
    EXPECT_EQ(first.Columns, 5);
    EXPECT_EQ(first.NumBubbles, 30);
    EXPECT_EQ(first.Star3Score, 3000);
    EXPECT_FLOAT_EQ(first.chargedShotMatchFillRate, 0.1f);
    ASSERT_EQ(first.Tiles.size(), 3u);
    // Rows are staggered: with 5 columns, rows 0 and 2 have 5 cells and row 1 has 4.
    ASSERT_EQ(first.Tiles[1].Tiles.size(), 4u);
    // Cells point to the tile base type, so the cast checks the kind and gives access to its own
    // fields. The null check after it must end the test before those fields are read.
    const auto* iced = dynamic_cast<const BubbleTileInfo*>(first.Tiles[1].Tiles[0].get());
    ASSERT_NE(iced, nullptr);
    EXPECT_EQ(iced->Type, ColorBubbleType::Red);
    EXPECT_EQ(iced->CoverType, CoverType::Ice);
    const auto* plain = dynamic_cast<const BubbleTileInfo*>(first.Tiles[0].Tiles[1].get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->CoverType, CoverType::None);  // omitted
    EXPECT_FALSE(plain->hasSpiderWeb);
    EXPECT_FALSE(plain->hasChameleon);
    EXPECT_TRUE(first.Tiles[1].Tiles[3]->hasSpiderWeb);
    // An empty cell is a null pointer and not a tile of some empty kind, so code that walks a row
    // has to test each cell first.
    EXPECT_EQ(first.Tiles[2].Tiles[0], nullptr);
    // Rows of 5, 4 and 5 make 14 cells, so 11 is a count of bubbles and not of cells.
    EXPECT_EQ(first.getTotalBubbleCount(), 11);

    const LevelInfo& sixth = chapter.levels[5];
    EXPECT_TRUE(sixth.arePlayerBubblesDefined);
    // Both sizes are asserted before indexing. The tiles of the fixed queue are held by value,
    // unlike board cells, so their Type is read without a cast.
    ASSERT_EQ(sixth.fixedPlayerBubbles.size(), 2u);
    ASSERT_EQ(sixth.fixedPlayerBubbles[0].Tiles.size(), 3u);
    EXPECT_EQ(sixth.fixedPlayerBubbles[0].Tiles[2].Type, ColorBubbleType::Blue);
    const LevelInfo& eighth = chapter.levels[7];
    EXPECT_TRUE(eighth.areStartingBubbleSet);
    EXPECT_EQ(eighth.startingBubbleFirst, ColorBubbleType::Yellow);
    EXPECT_EQ(eighth.startingBubbleSecond, ColorBubbleType::Purple);
    // The list keeps the order of the file. Red has the value 0, so a sorted list would have put
    // it first.
    EXPECT_EQ(eighth.AvailableColors,
              (std::vector<ColorBubbleType>{ColorBubbleType::Purple, ColorBubbleType::Yellow, ColorBubbleType::Red}));
    EXPECT_TRUE(chapter.levels[9].isRewardableLevel);
    EXPECT_EQ(chapter.levels[9].rewardAmount, 5);
    const auto* timer = dynamic_cast<const TimerGoal*>(chapter.levels[1].Goals.at(0).get());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Speed, 20);
    const auto* collect = dynamic_cast<const CollectCollectablesGoal*>(chapter.levels[2].Goals.at(0).get());
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->Amount, 3);
}

// The fixture is only useful while it holds every kind the loader reads.
TEST(ContentLoader, FixtureChapterCoversEveryTileAndGoalKind) {
    // Walks every tile and goal of the fixture and gathers the values that occur. A new kind or
    // enum value in the loader should get a place in the fixture and in the sets expected below,
    // or no test here would read it.
    const ChapterContentCheck check = ChapterContentLoader::Check(1, FixtureChapterText());
    ASSERT_TRUE(check.Ok());
    std::set<std::string> kinds;
    // Sets are enough because only the presence of a value matters. The enums are stored as int so
    // that they can be compared with the plain numbers used in the JSON.
    std::set<int> colors, covers, randoms, blockers, specials, collectables;
    std::set<LevelObjectiveType> goals;
    bool web = false, wings = false, chameleonTile = false, longRow = false, spareRow = false;
    for (const LevelInfo& level : check.chapter->levels) {
        for (const std::shared_ptr<LevelGoal>& goal : level.Goals) goals.insert(goal->GetLevelType());
        // Rows may be lower than the number of rows stored; the ones after it are spare rows. The
        // flag is gathered over all levels, so one such level is enough.
        spareRow |= level.Tiles.size() > static_cast<size_t>(level.Rows);
        for (size_t r = 0; r < level.Tiles.size(); ++r) {
            // Even rows have Columns cells and odd rows one less, so 5 columns give widths 5, 4, 5
            // and so on.
            const size_t width = static_cast<size_t>(r % 2 == 0 ? level.Columns : level.Columns - 1);
            // Only counted rows are looked at here, since a spare row has no width to keep. With 5
            // columns, row 1 is long from its fifth tile on.
            longRow |= r < static_cast<size_t>(level.Rows) && level.Tiles[r].Tiles.size() > width;
            for (const std::shared_ptr<TileInfo>& tile : level.Tiles[r].Tiles) {
                // Empty cells are null and must be skipped before the shared fields are read.
                if (!tile) continue;
                web |= tile->hasSpiderWeb;
                wings |= tile->isFlyingBubble;
                // Several kinds have a field called Type, but each with an enum of its own, so the
                // values go to separate sets: 1 is a colour in one kind and a random slot in
                // another.
                if (const auto* t = dynamic_cast<const BubbleTileInfo*>(tile.get())) {
                    kinds.insert("BubbleTileInfo");
                    colors.insert(static_cast<int>(t->Type));
                    covers.insert(static_cast<int>(t->CoverType));
                    chameleonTile |= t->hasChameleon;
                } else if (const auto* t = dynamic_cast<const RandomBubbleTileInfo*>(tile.get())) {
                    kinds.insert("RandomBubbleTileInfo");
                    randoms.insert(static_cast<int>(t->Type));
                    // Covers share one set with the colour tiles, because both kinds use the same
                    // CoverType. A cover on either kind counts as covered.
                    covers.insert(static_cast<int>(t->CoverType));
                } else if (const auto* t = dynamic_cast<const BlockerTileInfo*>(tile.get())) {
                    kinds.insert("BlockerTileInfo");
                    blockers.insert(static_cast<int>(t->BubbleType));
                } else if (const auto* t = dynamic_cast<const BoosterTileInfo*>(tile.get())) {
                    kinds.insert("BoosterTileInfo");
                    specials.insert(static_cast<int>(t->BubbleType));
                } else if (const auto* t = dynamic_cast<const CollectableTileInfo*>(tile.get())) {
                    kinds.insert("CollectableTileInfo");
                    collectables.insert(static_cast<int>(t->Type));
                } else if (Is<FixedBubbleTileInfo>(tile)) {
                    kinds.insert("FixedBubbleTileInfo");
                }
            }
        }
    }
    // The names are the same words the JSON gives as a tile's kind, so a missing one points
    // straight at the tile to add to the fixture.
    EXPECT_EQ(kinds, (std::set<std::string>{"BubbleTileInfo", "RandomBubbleTileInfo", "BlockerTileInfo",
                                            "BoosterTileInfo", "CollectableTileInfo", "FixedBubbleTileInfo"}));
    EXPECT_EQ(goals, (std::set<LevelObjectiveType>{LevelObjectiveType::ClearAllBubbles, LevelObjectiveType::Timer,
                                                   LevelObjectiveType::CollectObjects, LevelObjectiveType::BirdEscape}));
    EXPECT_EQ(colors, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(covers, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(randoms, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(blockers, (std::set<int>{0, 1, 2}));  // wings alone are refused
    EXPECT_EQ(specials, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(collectables, (std::set<int>{0}));
    // Long rows and spare rows belong in the fixture because the loader accepts both without a
    // warning; if they were dropped, nothing above would notice a loader that refuses them.
    EXPECT_TRUE(web && wings && chameleonTile && longRow && spareRow);
}

// The other tests of good content hand text to Check or edit the fixture; this one takes the
// unedited file along the whole way, from the resource path to the accepted records.
TEST(ContentLoader, LoadsThePackedChapterThroughTheResourcesFolder) {
    TestRig rig;
    ContentFolder folder;
    folder.WriteChapterText(1, FixtureChapterText());
    const std::shared_ptr<ChapterData> chapter = ChapterContentLoader::LoadPacked(1);
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->levels.size(), 10u);
    // FindLevel takes a level number, not an index: 7 is found at index 6. The pointer leads into
    // the chapter's own list, so it is good only as long as the chapter is. A number the chapter
    // lacks, such as 11, gives null.
    EXPECT_EQ(chapter->FindLevel(7), &chapter->levels[6]);
    EXPECT_EQ(chapter->FindLevel(11), nullptr);
    // The empty text matches every line of the level, so a count of 0 means nothing at all was
    // logged.
    EXPECT_EQ(rig.CountLogs(LogLevel::Error, ""), 0);
    EXPECT_EQ(rig.CountLogs(LogLevel::Warning, ""), 0);
    // The number goes into the path as it is, without padding.
    EXPECT_EQ(ChapterContentLoader::ResourcePath(12), "AssetBundles/chapter12.json");
}

namespace {

// One edit of the fixture chapter and the log line it gives.
struct EditCase {
    // Shown in the trace when a case fails; it is not compared with anything.
    const char* what;
    // Changes the parsed fixture in place. Some edits capture the path strings of their test by
    // reference, so they may only run while that test does.
    std::function<void(Json&)> edit;
    // Left without the prefix, which each test adds itself, because rejections and warnings begin
    // differently.
    std::string line;
};

// The fixture chapter with one edit, loaded as the packed chapter 1.
std::shared_ptr<ChapterData> LoadEdited(const std::function<void(Json&)>& edit) {
    // The folder is local to this function, so writing and loading both have to happen before it
    // returns. The records come back through a shared pointer and outlive it.
    ContentFolder folder;
    // Every call starts from a fresh fixture, so one case's edit cannot reach the next.
    Json json = FixtureChapterJson();
    edit(json);
    folder.WriteChapter(1, json);
    return ChapterContentLoader::LoadPacked(1);
}

}  // namespace

// Each case breaks a single rule. Several limits come from the content itself: 10 levels of 3
// stars allow chests up to 30 stars, 3 rows of 5 columns have 5 + 4 + 5 = 14 cells to collect
// from, and row 1 of that board needs 4 tiles, so taking one away leaves 3. Limits are mostly
// tested one step outside, such as 0 and 201 for rows of 1..200.
TEST(ContentLoader, EachFaultRejectsTheWholeChapterWithOneLine) {
    // Pointers count levels from 0, while the fault lines give the level's number: /levels/0 is
    // level 1 and /levels/7 is level 8. Rows, tiles, goals and rewards count from 0 in both.
    const std::string L1 = "/chapter1/levels/0";
    const std::string chests = "/chapter1/rewardChestData";
    // Each line follows "Chapter content rejected: ".
    const EditCase cases[] = {
        {"short row", [](Json& j) { Erase(j, "/chapter1/levels/2/Tiles/1/Tiles/3"); },
         "chapter 1, level 3, row 1: 3 tiles, needs 4"},
        {"short even row", [](Json& j) { Erase(j, "/chapter1/levels/7/Tiles/0/Tiles/10"); },
         "chapter 1, level 8, row 0: 10 tiles, needs 11"},
        {"fewer rows than Rows", [&](Json& j) { At(j, L1 + "/Rows") = 4; }, "chapter 1, level 1, Tiles: 3 rows, needs 4"},
        {"chapter number", [](Json& j) { At(j, "/chapter1/chapterNumber") = 2; }, "chapter 1, chapterNumber: 2, needs 1"},
        {"start level", [](Json& j) { At(j, "/chapter1/startLevel") = 0; }, "chapter 1, startLevel: 0, needs 1"},
        {"level count", [](Json& j) { Erase(j, "/chapter1/levels/9"); }, "chapter 1, levels: 9 levels, needs 10"},
        {"level number", [](Json& j) { At(j, "/chapter1/levels/4/Number") = 6; }, "chapter 1, level 5, Number: 6, needs 5"},
        {"fewer pins", [](Json& j) { Erase(j, "/chapter1/pinTransforms/0"); },
         "chapter 1, pinTransforms: 9 pins for 10 levels"},
        {"chest slot", [&](Json& j) { At(j, chests + "/silverChest/type") = 2; },
         "chapter 1, rewardChestData, silverChest, type: 2, needs 1 (SilverChest)"},
        {"reward kind", [&](Json& j) { At(j, chests + "/woodenChest/rewards/0/rewardType") = 6; },
         "chapter 1, rewardChestData, woodenChest, rewards[0], rewardType: 6 is outside 0..5"},
        {"booster type", [&](Json& j) { At(j, chests + "/woodenChest/rewards/1/boosterType") = 4; },
         "chapter 1, rewardChestData, woodenChest, rewards[1], boosterType: 4 is outside 0..3"},
        {"in-game booster", [&](Json& j) { At(j, chests + "/silverChest/rewards/0/igbBooster") = 6; },
         "chapter 1, rewardChestData, silverChest, rewards[0], igbBooster: 6 is outside 0..5"},
        {"pre-game booster", [&](Json& j) { At(j, chests + "/goldenChest/rewards/1/pgbBooster") = -1; },
         "chapter 1, rewardChestData, goldenChest, rewards[1], pgbBooster: -1 is outside 0..2"},
        {"recipe without a name", [&](Json& j) { At(j, chests + "/goldenChest/rewards/0/recipeName") = ""; },
         "chapter 1, rewardChestData, goldenChest, rewards[0], recipeName: a recipe reward needs a name"},
        {"recipe name as a path", [&](Json& j) { At(j, chests + "/goldenChest/rewards/0/recipeName") = "../soup"; },
         "chapter 1, rewardChestData, goldenChest, rewards[0], recipeName: only letters, digits, '_', '-' and spaces"},
        {"long recipe name", [&](Json& j) { At(j, chests + "/goldenChest/rewards/0/recipeName") = std::string(65, 'a'); },
         "chapter 1, rewardChestData, goldenChest, rewards[0], recipeName: 65 characters, at most 64"},
        {"background as a path", [](Json& j) { At(j, "/chapter1/spriteBG") = "maps/bg\n1"; },
         "chapter 1, spriteBG: only letters, digits, '_', '-' and spaces"},
        {"no rows", [&](Json& j) { At(j, L1 + "/Rows") = 0; }, "chapter 1, level 1, Rows: 0 is outside 1..200"},
        {"too many rows", [&](Json& j) { At(j, L1 + "/Rows") = 201; }, "chapter 1, level 1, Rows: 201 is outside 1..200"},
        {"one column", [&](Json& j) { At(j, L1 + "/Columns") = 1; }, "chapter 1, level 1, Columns: 1 is outside 2..11"},
        {"twelve columns", [&](Json& j) { At(j, L1 + "/Columns") = 12; },
         "chapter 1, level 1, Columns: 12 is outside 2..11"},
        {"no shots", [&](Json& j) { At(j, L1 + "/NumBubbles") = 0; }, "chapter 1, level 1, NumBubbles: 0 is outside 1..999"},
        // Each shot left bursts as one bubble of the win's bonus.
        {"over 999 shots", [&](Json& j) { At(j, L1 + "/NumBubbles") = 1000; },
         "chapter 1, level 1, NumBubbles: 1000 is outside 1..999"},
        {"every shot there is", [&](Json& j) { At(j, L1 + "/NumBubbles") = 2147483647; },
         "chapter 1, level 1, NumBubbles: 2147483647 is outside 1..999"},
        {"a negative first star", [&](Json& j) { At(j, L1 + "/Star1Score") = -1; },
         "chapter 1, level 1, Star1Score: -1 is negative"},
        {"stars out of order", [](Json& j) { At(j, "/chapter1/levels/1/Star1Score") = 2500; },
         "chapter 1, level 2: star scores out of order: 2500, 2000, 3000"},
        {"a negative level reward", [&](Json& j) { At(j, L1 + "/rewardAmount") = -5; },
         "chapter 1, level 1, rewardAmount: -5 is outside 0..100000"},
        {"a level reward past the wallet", [&](Json& j) { At(j, L1 + "/rewardAmount") = 2147483647; },
         "chapter 1, level 1, rewardAmount: 2147483647 is outside 0..100000"},
        {"a chest reward past the stock", [&](Json& j) { At(j, chests + "/woodenChest/rewards/0/quantity") = 100001; },
         "chapter 1, rewardChestData, woodenChest, rewards[0], quantity: 100001 is outside 0..100000"},
        {"a negative chest reward", [&](Json& j) { At(j, chests + "/silverChest/rewards/0/quantity") = -1; },
         "chapter 1, rewardChestData, silverChest, rewards[0], quantity: -1 is outside 0..100000"},
        {"a chest past the chapter's stars", [&](Json& j) { At(j, chests + "/goldenChest/starsRequired") = 31; },
         "chapter 1, rewardChestData, goldenChest, starsRequired: 31 is outside 0..30"},
        {"a chest of negative stars", [&](Json& j) { At(j, chests + "/woodenChest/starsRequired") = -1; },
         "chapter 1, rewardChestData, woodenChest, starsRequired: -1 is outside 0..30"},
        {"third star of 0", [&](Json& j) { At(j, L1 + "/Star3Score") = 0; },
         "chapter 1, level 1, Star3Score: 0, needs at least 1"},
        {"unknown tile kind", [&](Json& j) { At(j, L1 + "/Tiles/0/Tiles/0/kind") = "MysteryTileInfo"; },
         "chapter 1, level 1, row 0, tile 0, kind: \"MysteryTileInfo\" is no tile kind"},
        {"unprintable tile kind", [&](Json& j) { At(j, L1 + "/Tiles/0/Tiles/0/kind") = "Bubble\x1b[2J"; },
         "chapter 1, level 1, row 0, tile 0, kind: an unprintable name is no tile kind"},
        {"tile without a kind", [&](Json& j) { Erase(j, L1 + "/Tiles/0/Tiles/0/kind"); },
         "chapter 1, level 1, row 0, tile 0, kind: missing"},
        {"tile that is a number", [&](Json& j) { At(j, L1 + "/Tiles/0/Tiles/0") = 3; },
         "chapter 1, level 1, row 0, tile 0: expected a tile or null, found a number"},
        {"colour", [&](Json& j) { At(j, L1 + "/Tiles/0/Tiles/0/Type") = 5; },
         "chapter 1, level 1, row 0, tile 0, Type: 5 is outside 0..4"},
        {"cover", [&](Json& j) { At(j, L1 + "/Tiles/1/Tiles/0/CoverType") = 3; },
         "chapter 1, level 1, row 1, tile 0, CoverType: 3 is outside 0..2"},
        {"random tile", [](Json& j) { At(j, "/chapter1/levels/1/Tiles/0/Tiles/0/Type") = 10; },
         "chapter 1, level 2, row 0, tile 0, Type: 10 is outside 0..9"},
        {"blocker", [](Json& j) { At(j, "/chapter1/levels/3/Tiles/0/Tiles/0/BubbleType") = 4; },
         "chapter 1, level 4, row 0, tile 0, BubbleType: 4 is outside 0..3"},
        {"wings alone", [](Json& j) { At(j, "/chapter1/levels/3/Tiles/0/Tiles/0/BubbleType") = 3; },
         "chapter 1, level 4, row 0, tile 0, BubbleType: wings (FlyingBubble) need a bubble to carry"},
        {"special", [](Json& j) { At(j, "/chapter1/levels/4/Tiles/0/Tiles/0/BubbleType") = 6; },
         "chapter 1, level 5, row 0, tile 0, BubbleType: 6 is outside 0..5"},
        {"collectable", [](Json& j) { At(j, "/chapter1/levels/2/Tiles/0/Tiles/0/Type") = 1; },
         "chapter 1, level 3, row 0, tile 0, Type: 1 is outside 0..0"},
        {"fixed queue colour", [](Json& j) { At(j, "/chapter1/levels/5/fixedPlayerBubbles/0/Tiles/1/Type") = 7; },
         "chapter 1, level 6, fixedPlayerBubbles[0], Tiles[1], Type: 7 is outside 0..4"},
        {"starting colour", [&](Json& j) { At(j, L1 + "/startingBubbleFirst") = 5; },
         "chapter 1, level 1, startingBubbleFirst: 5 is outside 0..4"},
        {"no colours", [&](Json& j) { At(j, L1 + "/AvailableColors") = Json::array(); },
         "chapter 1, level 1, AvailableColors: no colour"},
        // Each colour is a stored row at the level start.
        {"six colours", [&](Json& j) { At(j, L1 + "/AvailableColors") = Json::array({0, 1, 2, 3, 4, 0}); },
         "chapter 1, level 1, AvailableColors: 6 colours, at most 5"},
        {"300000 colours", [&](Json& j) { At(j, L1 + "/AvailableColors") = Json(std::vector<int>(300000, 1)); },
         "chapter 1, level 1, AvailableColors: 300000 colours, at most 5"},
        {"colour listed twice", [](Json& j) { At(j, "/chapter1/levels/1/AvailableColors") = Json::array({0, 2, 0}); },
         "chapter 1, level 2, AvailableColors: Red is listed more than once"},
        {"five goals", [&](Json& j) { At(j, L1 + "/Goals") = Json(std::vector<Json>(5, Json{{"kind", "ClearBubblesGoal"}})); },
         "chapter 1, level 1, Goals: 5 goals, at most 4"},
        {"colour out of range", [&](Json& j) { At(j, L1 + "/AvailableColors/1") = 9; },
         "chapter 1, level 1, AvailableColors[1]: 9 is outside 0..4"},
        {"no goals", [&](Json& j) { At(j, L1 + "/Goals") = Json::array(); }, "chapter 1, level 1, Goals: no known goal"},
        {"only unknown goals", [&](Json& j) { At(j, L1 + "/Goals/0/kind") = "LeavesGoal"; },
         "chapter 1, level 1, Goals: no known goal"},
        {"negative timer", [](Json& j) { At(j, "/chapter1/levels/1/Goals/0/Speed") = -1; },
         "chapter 1, level 2, goal 0, Speed: -1, needs at least 1"},
        {"a timer that stands still", [](Json& j) { At(j, "/chapter1/levels/1/Goals/0/Speed") = 0; },
         "chapter 1, level 2, goal 0, Speed: 0, needs at least 1"},
        // Level 3 has 3 rows of 5: 14 cells.
        {"more to collect than the board holds", [](Json& j) { At(j, "/chapter1/levels/2/Goals/0/Amount") = 15; },
         "chapter 1, level 3, Goals: a collect goal of 15 on a board of 14 cells"},
        {"negative amount", [](Json& j) { At(j, "/chapter1/levels/2/Goals/0/Amount") = -3; },
         "chapter 1, level 3, goal 0, Amount: -3 is negative"},
        {"collect kind", [](Json& j) { At(j, "/chapter1/levels/2/Goals/0/collectibleType") = 1; },
         "chapter 1, level 3, goal 0, collectibleType: 1 is outside 0..0"},
        {"integer above 32 bits", [&](Json& j) { At(j, L1 + "/Rows") = 4294967296ull; },
         "chapter 1, level 1, Rows: 4294967296 does not fit 32 bits"},
        {"integer below 32 bits", [&](Json& j) { At(j, L1 + "/Star1Score") = -2147483649ll; },
         "chapter 1, level 1, Star1Score: -2147483649 does not fit 32 bits"},
        {"fraction for an integer", [&](Json& j) { At(j, L1 + "/Columns") = 5.5; },
         "chapter 1, level 1, Columns: 5.5 is not a whole number"},
        {"float beyond 32 bits", [&](Json& j) { At(j, L1 + "/chargedShotMatchFillRate") = 1e39; },
         "chapter 1, level 1, chargedShotMatchFillRate: 1e+39 is not a finite 32-bit float"},
        {"required field missing", [&](Json& j) { Erase(j, L1 + "/NumBubbles"); },
         "chapter 1, level 1, NumBubbles: missing"},
        {"text for a number", [&](Json& j) { At(j, L1 + "/Rows") = "3"; },
         "chapter 1, level 1, Rows: expected a whole number, found a text"},
        {"number for a boolean", [&](Json& j) { At(j, L1 + "/isRewardableLevel") = 1; },
         "chapter 1, level 1, isRewardableLevel: expected true or false, found a number"},
        {"pin without y", [](Json& j) { Erase(j, "/chapter1/pinTransforms/2/y"); },
         "chapter 1, pinTransforms[2], y: missing"},
        {"levels not a list", [](Json& j) { At(j, "/chapter1/levels") = Json::object(); },
         "chapter 1, levels: expected a list, found an object"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case starts with an empty log, and it has to exist before the load
        // that writes to it.
        TestRig rig;
        EXPECT_EQ(LoadEdited(c.edit), nullptr);
        // The whole list is compared, so an edit that broke a second rule would fail here too: the
        // line would then end with a count of further faults.
        EXPECT_EQ(Lines(rig, LogLevel::Error, "Chapter content"),
                  std::vector<std::string>{"Chapter content rejected: " + c.line});
        // A rejected chapter's warnings are not worth reading.
        EXPECT_EQ(rig.CountLogs(LogLevel::Warning, ""), 0);
    }
}

// The text with the first `member` written twice.
std::string Twice(std::string text, const std::string& member) {
    // Takes the first match only. The member has to bring its trailing comma, so that the text
    // stays well-formed: "Rows": 3, becomes "Rows": 3, "Rows": 3, and only the repeated key is
    // wrong. A Json object holds a key once, so this can only be written as text.
    const size_t at = text.find(member);
    // ASSERT macros cannot be used in a function that returns a value. If the member is not found,
    // this records the failure and insert then throws.
    EXPECT_NE(at, std::string::npos);
    return text.insert(at, member + " ");
}

// The fixture chapter with its levels replaced by that many empty records.
std::string ManyLevels(size_t count) {
    Json json = FixtureChapterJson();
    // A marker stands in for the list while the rest is dumped, so that a million records need not
    // be built as Json values first.
    At(json, "/chapter1/levels") = "LEVELS";
    // The first record is written before the loop, which adds the others with a comma in front.
    // The count must be at least 1, as 0 would also give one record.
    std::string levels = "[{}";
    for (size_t i = 1; i < count; ++i) levels += ",{}";
    std::string text = engine::Dump(json);
    // The marker is 6 letters and its 2 quotes, so 8 characters give way to the list.
    return text.replace(text.find("\"LEVELS\""), 8, levels + "]");
}

// Unlike an EditCase this holds raw text, for files that are no valid JSON or that a Json value
// cannot express. The line is only the beginning of what is logged, because the JSON parser adds
// its own words after "malformed JSON: ".
struct BadTextCase {
    const char* what;
    std::string text;
    std::string line;
};

TEST(ContentLoader, BadFilesAreRejectedBeforeAnyRecordIsRead) {
    std::string oversized = FixtureChapterText();
    // Fills up to exactly one byte over the limit. Spaces after the last brace are valid JSON, so
    // size is all that is wrong with the file. The fixture must be smaller than the limit, or the
    // unsigned subtraction would wrap around.
    oversized.append(ChapterContentLoader::kMaxFileBytes + 1 - oversized.size(), ' ');
    // The 200 nested lists are well-formed as text and still count as malformed, so the depth is
    // refused while parsing; otherwise the line would be the one for a list found in place of an
    // object.
    const BadTextCase cases[] = {
        {"malformed", "{\"chapter1\": {", "chapter 1: malformed JSON: "},
        {"empty", "", "chapter 1: malformed JSON: "},
        {"a list", "[]", "chapter 1: expected an object, found a list"},
        {"another chapter's record", "{\"chapter2\": {}}", "chapter 1: no record \"chapter1\""},
        {"record not an object", "{\"chapter1\": 5}", "chapter 1: expected an object, found a number"},
        {"deep nesting", std::string(200, '[') + std::string(200, ']'), "chapter 1: malformed JSON: "},
        {"over 4 MB", oversized,
         "chapter 1: Resource \"AssetBundles/chapter1.json\" is larger than 4194304 bytes"},
        {"a key twice", Twice(FixtureChapterText(), "\"Rows\": 3,"),
         "chapter 1: the key chapter1.levels[0].Rows appears twice"},
        // The count is looked at before a single record is read.
        {"a million levels", ManyLevels(1'000'000), "chapter 1, levels: 1000000 levels, needs 10"},
    };
    for (const BadTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestRig rig;
        ContentFolder folder;
        folder.WriteChapterText(1, c.text);
        EXPECT_EQ(ChapterContentLoader::LoadPacked(1), nullptr);
        const std::vector<std::string> lines = Lines(rig, LogLevel::Error, "Chapter content");
        // Must stop the test when there is no line, as the first one is read next.
        ASSERT_EQ(lines.size(), 1u);
        // Only the start is compared. The message is cut to 300 characters, so that a failing case
        // does not flood the output with the text of a large file.
        EXPECT_TRUE(lines[0].starts_with("Chapter content rejected: " + c.line)) << lines[0].substr(0, 300);
    }
    // Reading stops at the count: the missing fields of a million records are never looked at.
    const ChapterContentCheck many = ChapterContentLoader::Check(1, ManyLevels(1'000'000));
    // An empty record lacks every required field, so reading even a hundred of them would bring
    // the count far above 10.
    EXPECT_LT(many.faultCount, 10u);
    // Text handed over from elsewhere meets the same limit.
    const ChapterContentCheck check = ChapterContentLoader::Check(1, oversized);
    EXPECT_FALSE(check.Ok());
    // Check is given only text, so its line speaks of the file, while the line from LoadPacked
    // above names the resource.
    EXPECT_EQ(check.faults, std::vector<std::string>{"chapter 1: the file is larger than 4194304 bytes"});
}

// Check keeps each fault it finds, whereas the log gets a single line with the first one and the
// number of the others.
TEST(ContentLoader, EveryFaultIsListedAndTheLogLineCountsTheRest) {
    Json json = FixtureChapterJson();
    At(json, "/chapter1/levels/0/Rows") = 0;
    At(json, "/chapter1/levels/3/Goals") = Json::array();
    // This row has 5 tiles where 4 are needed, so one removal would still leave a full row; it
    // takes two to come down to 3. Index 4 goes first, because removing 3 before it would move the
    // last tile to index 3.
    Erase(json, "/chapter1/levels/6/Tiles/1/Tiles/4");
    Erase(json, "/chapter1/levels/6/Tiles/1/Tiles/3");
    const ChapterContentCheck check = ChapterContentLoader::Check(1, engine::Dump(json));
    EXPECT_FALSE(check.Ok());
    // The faults come in the order of the levels, and a fault in level 1 does not keep levels 4
    // and 7 from being read.
    EXPECT_EQ(check.faults, (std::vector<std::string>{"chapter 1, level 1, Rows: 0 is outside 1..200",
                                                      "chapter 1, level 4, Goals: no known goal",
                                                      "chapter 1, level 7, row 1: 3 tiles, needs 4"}));
    TestRig rig;
    // Accept turns a finished check into its outcome: null and an error line here, as the check
    // holds no usable chapter.
    EXPECT_EQ(ChapterContentLoader::Accept(check), nullptr);
    // Three faults make one line: the first in full and 2 more as a number.
    EXPECT_EQ(rig.LogTexts(LogLevel::Error),
              std::vector<std::string>{"Chapter content rejected: chapter 1, level 1, Rows: 0 is outside 1..200 (and 2 more)"});
}

// Faults and warnings share the limit on how many are listed but not what follows from it. Faults
// end the reading at the limit, while warnings are counted to the end and only their listing is
// cut.
TEST(ContentLoader, ManyFaultsAreCountedButNotAllKept) {
    TestRig rig;
    Json json = FixtureChapterJson();
    Json& row = At(json, "/chapter1/levels/0/Tiles/0/Tiles");
    // The row already has 5 tiles, so the unknown ones sit at 5 to 504. Tiles past the end of a
    // row are still read, which is why each of them is a fault.
    for (int i = 0; i < 500; ++i) row.push_back(Json{{"kind", "MysteryTileInfo"}});
    const ChapterContentCheck check = ChapterContentLoader::Check(1, engine::Dump(json));
    EXPECT_FALSE(check.Ok());
    // Reading stops once as many faults as are listed were found.
    EXPECT_EQ(check.faultCount, ChapterContentLoader::kMaxListed);
    ASSERT_EQ(check.faults.size(), ChapterContentLoader::kMaxListed);
    // The list holds 100 faults and starts at tile 5, so the last one kept is tile 5 + 99 = 104.
    EXPECT_EQ(check.faults.back(), "chapter 1, level 1, row 0, tile 104, kind: \"MysteryTileInfo\" is no tile kind");
    // The result is not needed; only the line it logs is looked at.
    ChapterContentLoader::Accept(check);
    // One fault is shown and 99 are counted. The added words tell the reader that the count ends
    // where reading did: 500 tiles are wrong here, not 100.
    EXPECT_EQ(rig.CountLogs(LogLevel::Error, "Chapter content rejected: chapter 1, level 1, row 0, tile 5, kind: "
                                             "\"MysteryTileInfo\" is no tile kind (and 99 more; reading stopped there)"),
              1);

    Json odd = FixtureChapterJson();
    // An x of 2 lies outside the map area, so each pin added gives a warning and none gives a
    // fault.
    for (int i = 0; i < 290; ++i) At(odd, "/chapter1/pinTransforms").push_back(Json{{"x", 2}, {"y", 0.5}});
    const ChapterContentCheck used = ChapterContentLoader::Check(1, engine::Dump(odd));
    ASSERT_TRUE(used.Ok());
    // 290 pins off the map give 290 warnings, and 300 pins for 10 levels give one more.
    EXPECT_EQ(used.warningCount, 291u);
    ChapterContentLoader::Accept(used);
    // 100 warnings are listed and one line sums up the rest, which makes 101. The same rig saw the
    // rejected chapter before, but that one logged no warnings.
    EXPECT_EQ(rig.CountLogs(LogLevel::Warning, "Chapter content: "), 101);
    // 291 warnings less the 100 listed leave 191.
    EXPECT_EQ(rig.CountLogs(LogLevel::Warning, "Chapter content: chapter 1: 191 more warnings"), 1);
}

// These edits leave a chapter that can still be played, so it is accepted and each oddity is named
// once. Too many pins only warn, for example, while too few reject the chapter.
TEST(ContentLoader, OddContentIsUsedWithAWarning) {
    // Index 1 is level 2 in the expected lines. It is also the level whose goals are counted after
    // every case.
    const std::string L2 = "/chapter1/levels/1";
    // Each line follows "Chapter content: ".
    const EditCase cases[] = {
        {"fill rate above 1", [&](Json& j) { At(j, L2 + "/chargedShotBubbleFillRate") = 1.5; },
         "chapter 1, level 2, chargedShotBubbleFillRate: 1.5 is outside 0..1"},
        {"pin off the map", [](Json& j) { At(j, "/chapter1/pinTransforms/3/x") = 1.25; },
         "chapter 1, pinTransforms[3]: (1.25, 0.32) lies outside the map area"},
        {"more pins than levels",
         [](Json& j) { At(j, "/chapter1/pinTransforms").push_back(Json{{"x", 0.9}, {"y", 0.95}}); },
         "chapter 1, pinTransforms: 11 pins for 10 levels"},
        {"unknown goal beside a known one",
         [&](Json& j) { At(j, L2 + "/Goals").push_back(Json{{"kind", "LeavesGoal"}, {"Amount", 3}}); },
         "chapter 1, level 2, goal 1, kind: \"LeavesGoal\" is no goal kind; the goal is left out"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestRig rig;
        const std::shared_ptr<ChapterData> chapter = LoadEdited(c.edit);
        // The records must be there in spite of the warning, and they are read on the next line.
        ASSERT_NE(chapter, nullptr);
        // Holds for all the cases: the level has one goal from the start, and the unknown one
        // added beside it is dropped. Had it been the only goal, the chapter would have been
        // rejected.
        EXPECT_EQ(chapter->levels[1].Goals.size(), 1u);
        // Comparing the full list of warnings also shows that the edit caused no second one.
        EXPECT_EQ(rig.LogTexts(LogLevel::Warning), std::vector<std::string>{"Chapter content: " + c.line});
        EXPECT_EQ(rig.CountLogs(LogLevel::Error, ""), 0);
    }
}

// What the game reads leniently stays accepted without a word.
TEST(ContentLoader, LenientContentIsKept) {
    // All edits go into one chapter, because none of them may leave a trace in the faults or the
    // warnings.
    Json json = FixtureChapterJson();
    // A tile after the end of a row, a row after the counted ones, a chameleon blocker tile, and a
    // fixed queue tile in a cell.
    At(json, "/chapter1/levels/0/Tiles/1/Tiles").push_back(Json{{"kind", "BlockerTileInfo"}, {"BubbleType", 2}});
    // The level counts 3 rows, so this fourth one is spare. Its single empty cell would be too
    // short for a counted row, which shows that spare rows are not held to a width.
    At(json, "/chapter1/levels/0/Tiles").push_back(Json{{"Tiles", Json::array({nullptr})}});
    // Replaces an empty cell. The kind is the one meant for the queue of player bubbles, and the
    // loader takes it on the board as well.
    At(json, "/chapter1/levels/0/Tiles/2/Tiles/0") = Json{{"kind", "FixedBubbleTileInfo"}, {"Type", 1}};
    // A member the loader does not know is passed over without a warning, unlike an unknown tile
    // kind, which rejects the chapter.
    At(json, "/chapter1/levels/0/Tiles/2/Tiles/0/unusedByTheGame") = "ignored";
    const ChapterContentCheck check = ChapterContentLoader::Check(1, engine::Dump(json));
    // The message is only built when the check failed, so front() is not called on the empty list
    // of an accepted chapter.
    ASSERT_TRUE(check.Ok()) << check.faults.front();
    EXPECT_EQ(check.warnings, std::vector<std::string>{});
    const LevelInfo& level = check.chapter->levels[0];
    EXPECT_EQ(level.Tiles.size(), 4u);
    // Row 1 has 4 cells on 5 columns, and the tile after its end is kept as a fifth instead of
    // being cut off.
    EXPECT_EQ(level.Tiles[1].Tiles.size(), 5u);
    const auto* chameleon = dynamic_cast<const BlockerTileInfo*>(level.Tiles[1].Tiles[4].get());
    ASSERT_NE(chameleon, nullptr);
    // The JSON gave the value 2. Of the blocker values 0 to 3 only 3, wings alone, is refused.
    EXPECT_EQ(chameleon->BubbleType, BlockerBubbleType::Chameleon);
    EXPECT_TRUE(Is<FixedBubbleTileInfo>(level.Tiles[2].Tiles[0]));
}

// The count file has a record and faults of its own but follows the same rules for integers.
// Without a usable number the optional stays empty, so a caller cannot take a failed read for a
// count of 0.
TEST(ContentLoader, ReadsTheChapterCountFile) {
    const ChapterCountCheck ok = ChapterContentLoader::CheckChapterCount(R"({"RemoteChaptersData": {"chapterCount": 8}})");
    ASSERT_TRUE(ok.count.has_value());
    EXPECT_EQ(ok.count->chapterCount, 8);
    // In the third case 1e10 is a whole number although written as a float, so it fails on size:
    // 32 bits end at 2147483647. In the last the number is there but not inside its record.
    const std::pair<const char*, std::string> bad[] = {
        {R"({"RemoteChaptersData": {}})", "chapter count, chapterCount: missing"},
        {R"({"RemoteChaptersData": {"chapterCount": -1}})", "chapter count, chapterCount: -1 is negative"},
        {R"({"RemoteChaptersData": {"chapterCount": 1e10}})", "chapter count, chapterCount: 1e+10 does not fit 32 bits"},
        {R"({"chapterCount": 8})", "chapter count: no record \"RemoteChaptersData\""},
    };
    for (const auto& [text, fault] : bad) {
        SCOPED_TRACE(text);
        const ChapterCountCheck check = ChapterContentLoader::CheckChapterCount(text);
        EXPECT_FALSE(check.count.has_value());
        // One fault for each text, so a missing record is not followed by a second line about the
        // field inside it.
        EXPECT_EQ(check.faults, std::vector<std::string>{fault});
    }
}

// A content name has at most 64 characters out of letters, digits, '_', '-' and spaces. Slashes
// and dots are out, so a name cannot lead to another folder or bring its own file ending.
TEST(ContentLoader, ContentNames) {
    EXPECT_TRUE(ChapterContentLoader::IsContentName("Tomato Soup_2-b"));
    // An empty name passes here. Where a name is required, as for a recipe reward, the loader has
    // to ask for it separately.
    EXPECT_TRUE(ChapterContentLoader::IsContentName(""));
    EXPECT_TRUE(ChapterContentLoader::IsContentName(std::string(64, 'x')));
    // The last name needs its length of 3 spelled out: built from the plain literal, the string
    // would end at the zero byte and become "a", which is a valid name.
    for (const std::string& bad : {std::string(65, 'x'), std::string("a/b"), std::string("a.png"), std::string("ä"),
                                  std::string("a\tb"), std::string("a\0b", 3)})
        EXPECT_FALSE(ChapterContentLoader::IsContentName(bad)) << bad;
}

// Two tiles and whether they count as equal. The first must not be null, because the comparison is
// called on it; the second may be, for the case against an empty cell.
struct EqualsCase {
    const char* what;
    std::shared_ptr<TileInfo> a;
    std::shared_ptr<TileInfo> b;
    bool equal;
};

// Makes a tile of the given kind with its default values and lets the caller change a field before
// it is returned as a plain TileInfo. The kind has to be named in the call, since it appears
// nowhere in the arguments that it could be deduced from.
template <class Kind> std::shared_ptr<TileInfo> Tile(std::function<void(Kind&)> set = {}) {
    auto tile = std::make_shared<Kind>();
    // Calling an empty std::function throws, so a tile without changes has to skip this.
    if (set) set(*tile);
    return tile;
}

// Nearly every case compares a default tile with one that differs in a single field or in kind. A
// field left out of the comparison would therefore show up as two tiles wrongly called equal.
TEST(ContentLoader, TilesCompareByKindAndFields) {
    const EqualsCase cases[] = {
        {"same colour", Tile<BubbleTileInfo>(), Tile<BubbleTileInfo>(), true},
        {"other colour", Tile<BubbleTileInfo>(), Tile<BubbleTileInfo>([](auto& t) { t.Type = ColorBubbleType::Blue; }),
         false},
        {"other cover", Tile<BubbleTileInfo>(), Tile<BubbleTileInfo>([](auto& t) { t.CoverType = CoverType::Ice; }),
         false},
        {"chameleon", Tile<BubbleTileInfo>(), Tile<BubbleTileInfo>([](auto& t) { t.hasChameleon = true; }), false},
        {"web", Tile<BubbleTileInfo>(), Tile<BubbleTileInfo>([](auto& t) { t.hasSpiderWeb = true; }), false},
        {"wings", Tile<BlockerTileInfo>(), Tile<BlockerTileInfo>([](auto& t) { t.isFlyingBubble = true; }), false},
        {"colour and random kinds", Tile<BubbleTileInfo>(), Tile<RandomBubbleTileInfo>(), false},
        {"colour and fixed kinds", Tile<BubbleTileInfo>(), Tile<FixedBubbleTileInfo>(), false},
        {"random value", Tile<RandomBubbleTileInfo>(),
         Tile<RandomBubbleTileInfo>([](auto& t) { t.Type = RandomBubbleType::Random7; }), false},
        {"blocker", Tile<BlockerTileInfo>(), Tile<BlockerTileInfo>([](auto& t) { t.BubbleType = BlockerBubbleType::Chameleon; }),
         false},
        {"special", Tile<BoosterTileInfo>(), Tile<BoosterTileInfo>(), true},
        {"collectable", Tile<CollectableTileInfo>(), Tile<CollectableTileInfo>(), true},
        {"null", Tile<BubbleTileInfo>(), nullptr, false},
    };
    for (const EqualsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing with null is allowed and gives false.
        EXPECT_EQ(c.a->EqualsTile(c.b.get()), c.equal);
        if (c.b) {
            // The answer must be the same from both sides, which matters most for two different
            // kinds, as each then runs its own comparison. A null tile has no side to ask from.
            EXPECT_EQ(c.b->EqualsTile(c.a.get()), c.equal);
        }
    }
    LevelInfo level;
    level.Initialize();
    // A level set up by Initialize starts with all five colours in the order of their values, 0 to
    // 4, which is also the most the loader lets a chapter list.
    EXPECT_EQ(level.AvailableColors, (std::vector<ColorBubbleType>{ColorBubbleType::Red, ColorBubbleType::Green,
                                                                   ColorBubbleType::Blue, ColorBubbleType::Purple,
                                                                   ColorBubbleType::Yellow}));
}
