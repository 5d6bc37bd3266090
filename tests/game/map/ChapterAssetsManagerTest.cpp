/*
 * Checks how chapters packed with the game are loaded, handed over and replaced, mostly through a
 * helper that collects the notices delivered before the request returns. Chapter JSON is written
 * to a content folder, the manager reads it from there, and its current number and record are
 * compared with what the callback received. A chapter becomes current only after its callback has
 * run, and a failed load leaves the previous one in place. The last cases cover a second manager
 * that shares loaded chapters, and a later chapter requested with no content store configured.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/json/Json.h"
#include "game/map/ChapterAssetsManager.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using engine::Json;
using Status = EnChapterFetchStatus;
using testing_support::ContentFolder;
using testing_support::FixtureChapterJson;
using testing_support::TestRig;

namespace {

// Chapter 2 made of the fixture's levels renumbered 11 to 25.
Json Chapter2() {
    const Json one = FixtureChapterJson()["chapter1"];
    Json two = one;
    two["chapterNumber"] = 2;
    // Chapter 1 has ten levels, so this one has to start at 11 for level numbers to run on without
    // a gap.
    two["startLevel"] = 11;
    two["levels"] = Json::array();
    two["pinTransforms"] = Json::array();
    for (int j = 0; j < 15; ++j) {
        // The ten source levels are reused in a circle and only the number changes: j = 12 copies
        // the level at index 2 and makes it level 23.
        Json level = one["levels"][static_cast<size_t>(j % 10)];
        level["Number"] = 11 + j;
        two["levels"].push_back(level);
        two["pinTransforms"].push_back(one["pinTransforms"][static_cast<size_t>(j % 10)]);
    }
    return Json{{"chapter2", two}};
}

// Holds the record itself, so tests can compare identity, and the manager's current number as seen
// from inside the callback, which shows whether the hand-over comes before the switch.
struct Notice {
    Status status;
    std::shared_ptr<ChapterData> chapter;
    int currentDuringCallback;
};

// Requests a chapter and returns the notices that arrived before the call returned.
std::vector<Notice> Request(int chapterNumber) {
    ChapterAssetsManager* manager = ChapterAssetsManager::Instance();
    std::vector<Notice> notices;
    // The callback writes to a local vector by reference, so this helper suits only requests that
    // finish before the call returns. A later notice would reach a vector that no longer exists.
    manager->getChapterData(chapterNumber, [&](Status status, std::shared_ptr<ChapterData> chapter) {
        notices.push_back({status, std::move(chapter), manager->currentLoadedChapterNumber});
    });
    return notices;
}

class ChapterAssetsManagerTest : public testing::Test {
protected:
    ChapterAssetsManagerTest() { folder_.WriteChapter(1, FixtureChapterJson()); }

    TestRig rig_;
    ContentFolder folder_;
};

}  // namespace

TEST_F(ChapterAssetsManagerTest, APackedChapterIsHandedOverAtOnceThenMadeCurrent) {
    const std::vector<Notice> notices = Request(1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].status, Status::success);
    ASSERT_NE(notices[0].chapter, nullptr);
    EXPECT_EQ(notices[0].chapter->chapterNumber, 1);
    EXPECT_EQ(notices[0].currentDuringCallback, -1);  // the previous chapter is current while it runs
    ChapterAssetsManager* manager = ChapterAssetsManager::Instance();
    EXPECT_EQ(manager->currentLoadedChapterNumber, 1);
    // Shared pointers compare by address, so this proves that caller and manager hold one record
    // and not two equal copies.
    EXPECT_EQ(manager->currentLoadedBundle, notices[0].chapter);

    // The current chapter is the same record, so its chests are drawn once while it stays loaded.
    const std::vector<Notice> again = Request(1);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].status, Status::success);
    EXPECT_EQ(again[0].chapter, notices[0].chapter);
}

TEST_F(ChapterAssetsManagerTest, LevelRecordsComeFromTheCurrentChapterOrItsOwn) {
    folder_.WriteChapter(2, Chapter2());
    ChapterAssetsManager* manager = ChapterAssetsManager::Instance();

    // No chapter yet: the level's chapter is loaded for it.
    const std::shared_ptr<LevelInfo> three = manager->getLevelInfo(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Number, 3);
    EXPECT_EQ(manager->currentLoadedChapterNumber, 1);
    // Holding the old record also keeps its address in use, so the comparison with the reloaded
    // chapter further down cannot be upset by a new record placed at the same address.
    const std::shared_ptr<ChapterData> first = manager->currentLoadedBundle;

    const std::shared_ptr<LevelInfo> twelve = manager->getLevelInfo(12);
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(twelve->Number, 12);
    EXPECT_EQ(manager->currentLoadedChapterNumber, 2);
    // Level 25 is the last of chapter 2, 11 + 15 - 1, and so tests the upper end of its range.
    EXPECT_EQ(manager->getLevelInfo(25)->Number, 25);
    // A record held across the change stays whole.
    EXPECT_EQ(three->Number, 3);
    EXPECT_EQ(three->Tiles.size(), 3u);

    // Chapter 1 was unloaded: asking again reads it afresh.
    const std::vector<Notice> notices = Request(1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].status, Status::success);
    EXPECT_NE(notices[0].chapter, first);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, ""), 0);
}

TEST_F(ChapterAssetsManagerTest, AMissingPackedChapterIsAnError) {
    ChapterAssetsManager* manager = ChapterAssetsManager::Instance();
    ASSERT_NE(manager->getLevelInfo(1), nullptr);
    // Level 12 belongs to chapter 2, which has no file in this test. The failed load must not
    // displace chapter 1.
    EXPECT_EQ(manager->getLevelInfo(12), nullptr);
    EXPECT_EQ(rig_.CountLogs("AWS: Failed to load local chapter 2"), 1);
    EXPECT_EQ(manager->currentLoadedChapterNumber, 1);

    const std::vector<Notice> notices = Request(2);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].status, Status::error);
    EXPECT_EQ(notices[0].chapter, nullptr);
    EXPECT_EQ(manager->currentLoadedChapterNumber, 1);
}

TEST_F(ChapterAssetsManagerTest, ARejectedChapterIsAnErrorAndNothingOfItIsUsed) {
    Json bad = FixtureChapterJson();
    // Index 4 is level 5. One bad field is enough to refuse the whole chapter, which is why even
    // level 1 is unavailable afterwards.
    bad["chapter1"]["levels"][4]["Rows"] = 0;
    folder_.WriteChapter(1, bad);
    const std::vector<Notice> notices = Request(1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].status, Status::error);
    EXPECT_EQ(notices[0].chapter, nullptr);
    // Compares the complete list in order: the exact reason comes first, then the failure of the
    // load.
    EXPECT_EQ(rig_.LogTexts(engine::LogLevel::Error),
              (std::vector<std::string>{"Chapter content rejected: chapter 1, level 5, Rows: 0 is outside 1..200",
                                        "AWS: Failed to load local chapter 1"}));
    ChapterAssetsManager* manager = ChapterAssetsManager::Instance();
    EXPECT_EQ(manager->currentLoadedBundle, nullptr);
    EXPECT_EQ(manager->currentLoadedChapterNumber, -1);
    EXPECT_EQ(manager->getLevelInfo(1), nullptr);

    // Mended, the chapter loads on the next request.
    folder_.WriteChapter(1, FixtureChapterJson());
    ASSERT_NE(manager->getLevelInfo(1), nullptr);
}

// Managers share the loaded chapters, but only those of the resources folder they were read from.
TEST_F(ChapterAssetsManagerTest, AnotherResourcesFolderHasItsChaptersReadAfresh) {
    const std::vector<Notice> first = Request(1);
    ASSERT_EQ(first.size(), 1u);
    // This manager is a second component with a current chapter of its own, separate from the one
    // Instance returns.
    auto* other = rig_.World().CreateObject("Other")->AddComponent<ChapterAssetsManager>();
    auto requestOther = [other] {
        std::vector<Notice> notices;
        other->getChapterData(1, [&](Status status, std::shared_ptr<ChapterData> chapter) {
            notices.push_back({status, std::move(chapter), other->currentLoadedChapterNumber});
        });
        return notices;
    };
    const std::vector<Notice> shared = requestOther();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].chapter, first[0].chapter);

    Json bad = FixtureChapterJson();
    bad["chapter1"]["levels"][4]["Rows"] = 0;
    // Creating another content folder makes it the one that chapters are read from.
    const ContentFolder elsewhere;
    elsewhere.WriteChapter(1, bad);
    // Without clearing these two, the manager would hand back its current chapter and never look
    // at the new folder.
    other->currentLoadedBundle.reset();
    other->currentLoadedChapterNumber = -1;
    const std::vector<Notice> reread = requestOther();
    ASSERT_EQ(reread.size(), 1u);
    // The first manager still holds the good chapter 1, so an error can only come from reading the
    // new folder's file.
    EXPECT_EQ(reread[0].status, Status::error);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "Chapter content rejected: chapter 1"), 1);
}

// The shipped settings name no content store: later chapters fail at once, before the call returns.
TEST_F(ChapterAssetsManagerTest, WithNoContentStoreLaterChaptersAreUnableToCheck) {
    ChapterAssetsManager* manager = ChapterAssetsManager::Instance();
    // Makes chapter 1 current first, so that the checks below can show it survives the failed
    // requests.
    ASSERT_NE(manager->getLevelInfo(1), nullptr);
    const std::vector<Notice> notices = Request(6);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].status, Status::unableToCheck);
    EXPECT_EQ(notices[0].chapter, nullptr);
    EXPECT_EQ(rig_.CountLogs("AWS: Internet Error loading chapter count no content store configured"), 1);
    EXPECT_EQ(manager->getLevelInfo(90), nullptr);
    EXPECT_EQ(manager->currentLoadedChapterNumber, 1);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, ""), 0);
}
