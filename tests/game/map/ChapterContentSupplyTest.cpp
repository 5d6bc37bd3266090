// The chapter content service against the real test content store: every notice sequence, the
// downloaded-chapter bookkeeping, and what a broken store must leave alone.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/data/PPChapterData.h"
#include "game/data/PPLevelData.h"
#include "game/frame/GameSettings.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/social/Analytics.h"
#include "tests/support/ChapterBundles.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/ContentStore.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using namespace std::chrono_literals;
using Status = EnChapterFetchStatus;
using testing_support::BrokenChapter;
using testing_support::ChapterBundle;
using testing_support::ChapterBundleText;
using testing_support::ContentFolder;
using testing_support::ContentStore;
using testing_support::TestRig;

namespace {

// An upper bound for waits that normally end much sooner. It is ten times the 3000 ms request
// limit set in UseStore, so a failing request can report its own status before a test gives up.
constexpr auto kCap = 30s;

// Reduces a notice to plain values, so a whole sequence of them can be compared in one
// expectation.
struct Notice {
    Status status;
    int chapter;  // the record's number, 0 without one

    bool operator==(const Notice&) const = default;
};

// Lets GoogleTest print a mismatching sequence readably, as the status text followed by the
// chapter number in parentheses.
std::ostream& operator<<(std::ostream& out, const Notice& n) {
    return out << ToString(n.status) << "(" << n.chapter << ")";
}

// Two statuses only announce progress and the others end a request. A status added to the enum
// counts as final here unless it is listed.
bool Final(Status s) { return s != Status::comingSoon && s != Status::fetching; }

class ChapterSupplyTest : public testing::Test {
protected:
    ChapterSupplyTest() {
        folder.WriteChapter(1, testing_support::FixtureChapterJson());
        for (int n = 2; n <= PPChapterData::localChapterCount; ++n) folder.WriteChapter(n, ChapterBundle(n));
        for (int n = 6; n <= 10; ++n) store.Write("chapter" + std::to_string(n), ChapterBundleText(n));
        // The store holds chapters 6 to 10 but its index offers 8, so 9 and 10 exist without being
        // on offer. A test raises the index to release them.
        store.WriteIndex(8);
        UseStore(store.Address());
    }
    // One test switches this global flag off. Restoring it here works even when an assertion ends
    // that test early.
    ~ChapterSupplyTest() override { Analytics::enableAnalytics = true; }

    // Call this before the manager is first used, because the address is judged when the service
    // starts. The store's own certificate file goes in with it so that https to the test store can
    // be verified.
    void UseStore(const std::string& address) {
        ContentStoreSettings& settings = GameSettings::Current().contentStore;
        settings.address = address;
        settings.caFile = store.CaFile();
        settings.totalTimeoutMs = 3000;
    }

    // The first call matters in itself: it brings the service up, and some tests call it without
    // using the result.
    ChapterAssetsManager* Manager() { return ChapterAssetsManager::Instance(); }

    // Asks for the chapter and pumps frames until a final notice came.
    std::vector<Notice> Ask(int chapterNumber) {
        // The callback shares ownership of the list, so a notice that arrives after the wait has
        // given up still has somewhere to go.
        auto notices = std::make_shared<std::vector<Notice>>();
        Manager()->getChapterData(chapterNumber, [notices](Status status, std::shared_ptr<ChapterData> chapter) {
            notices->push_back({status, chapter ? chapter->chapterNumber : 0});
        });
        // An EXPECT, because ASSERT macros cannot be used in a function that returns a value. On a
        // timeout the caller gets the notices received so far.
        EXPECT_TRUE(rig.PumpUntil([&] { return !notices->empty() && Final(notices->back().status); }, kCap));
        return *notices;
    }

    // Runs a bulk download of everything missing to its end.
    void DownloadAll() {
        bool ended = false;
        int calls = 0;
        // The callback is counted because the second call marks the end; stopping at the first
        // would return too early. A failed ASSERT below leaves only this helper, and the calling
        // test goes on with the failure recorded.
        Manager()->LoadAllChapters([&] { ended = ++calls == 2; });
        ASSERT_TRUE(rig.PumpUntil([&] { return ended; }, kCap));
    }

    static std::vector<int> Flags() {
        std::vector<int> set;
        // Looks two chapters beyond the last one in the store, so a flag set for a chapter that
        // does not exist would show up too.
        for (int n = 6; n <= 12; ++n)
            if (PPChapterData::GetChapterDownloadStatus(n)) set.push_back(n);
        return set;
    }

    // What must survive a broken answer.
    struct Kept {
        int current;
        std::vector<int> flags;
        int storedCount;
        int nextLevel;
        size_t cachedFiles;
        bool operator==(const Kept&) const = default;
    };
    Kept Snapshot() {
        return {Manager()->currentLoadedChapterNumber, Flags(), PPChapterData::GetChapterCount(),
                PPLevelData::getNextLevel(), store.CachedFiles()};
    }

    // Members are destroyed in reverse order, so the store goes first and the rig outlives both
    // the store and the folder.
    TestRig rig;
    ContentFolder folder;
    ContentStore store;
};

}  // namespace

TEST_F(ChapterSupplyTest, AFreshInstallDownloadsEveryOfferedChapterAndShowsTheAskedOne) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    EXPECT_EQ(Ask(6), (std::vector<Notice>{{Status::fetching, 0}, {Status::success, 6}}));
    EXPECT_EQ(Flags(), (std::vector<int>{6, 7, 8}));
    // The packed chapters count as downloaded: 5 of them plus 6, 7 and 8.
    EXPECT_EQ(PPChapterData::GetDownloadedChapterCount(), 8);
    EXPECT_EQ(PPChapterData::GetChapterCount(), 8);
    EXPECT_EQ(Manager()->currentLoadedChapterNumber, 6);
    EXPECT_EQ(store.CachedFiles(), 3u);
    // Chapter 6 itself came twice: in the bulk download and, from the cache, as the final load.
    EXPECT_EQ(store.Requests("/b41/chapter6"), 1u);
    EXPECT_EQ(store.Requests("/b41/chapter_count"), 1u);
    ASSERT_NE(Manager()->getLevelInfo(86), nullptr);
    EXPECT_EQ(Manager()->getLevelInfo(86)->Number, 86);
    EXPECT_EQ(rig.CountLogs("AWS: Downloading Chapter7"), 1);
    EXPECT_EQ(rig.CountLogs("AWS: Remote fetch callback received 8"), 1);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, ""), 0);

    // Current now: at once. Another downloaded one: from the cache, after the index.
    std::vector<Notice> current;
    // No frames are pumped here, so the notice must have arrived before the call returned.
    Manager()->getChapterData(6, [&](Status s, std::shared_ptr<ChapterData> c) { current.push_back({s, c->chapterNumber}); });
    EXPECT_EQ(current, (std::vector<Notice>{{Status::success, 6}}));
    EXPECT_EQ(Ask(7), (std::vector<Notice>{{Status::success, 7}}));
    EXPECT_EQ(rig.CountLogs("AWS: Unloading bundle 6"), 1);
    EXPECT_EQ(store.Requests("/b41/chapter7"), 1u);
    EXPECT_EQ(store.Requests("/b41/chapter_count"), 2u);  // the index is never cached
}

TEST_F(ChapterSupplyTest, BeyondTheStoreComesSoonThenItsLastChapter) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    // Chapter 9 has a file in the store, yet the index decides what is on offer, and the last
    // offered chapter takes its place.
    EXPECT_EQ(Ask(9), (std::vector<Notice>{{Status::comingSoon, 0}, {Status::fetching, 0}, {Status::success, 8}}));
    EXPECT_EQ(PPChapterData::GetDownloadedChapterCount(), 8);
    // Asked again with everything downloaded, the last chapter is current already.
    EXPECT_EQ(Ask(9), (std::vector<Notice>{{Status::comingSoon, 0}, {Status::fetching, 0}, {Status::success, 8}}));
    EXPECT_EQ(store.Requests("/b41/chapter8"), 1u);

    // A store that offers only the packed chapters hands chapter 5 from its file.
    store.WriteIndex(5);
    EXPECT_EQ(Ask(10), (std::vector<Notice>{{Status::comingSoon, 0}, {Status::fetching, 0}, {Status::success, 5}}));
    EXPECT_EQ(Manager()->currentLoadedChapterNumber, 5);
}

TEST_F(ChapterSupplyTest, OfflineOnlyChaptersDownloadedBeforeAreServed) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    ASSERT_TRUE(store.Offline());
    // Nothing has been downloaded yet and the count cannot be learned, so there is no chapter to
    // fall back on.
    EXPECT_EQ(Ask(6), (std::vector<Notice>{{Status::unableToCheck, 0}}));
    EXPECT_EQ(rig.CountLogs("AWS: Internet Error loading chapter count "), 1);
    ASSERT_TRUE(store.Online());
    DownloadAll();
    EXPECT_EQ(Flags(), (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(Manager()->currentLoadedChapterNumber, -1);  // a bulk download shows nothing

    ASSERT_TRUE(store.Offline());
    EXPECT_EQ(Ask(7), (std::vector<Notice>{{Status::success, 7}}));
    EXPECT_EQ(Ask(9), (std::vector<Notice>{{Status::unableToCheck, 0}}));
    // Lost from the cache while offline: no answer.
    std::filesystem::remove_all(store.CacheFolder());
    EXPECT_EQ(Ask(8), (std::vector<Notice>{{Status::internetError, 0}}));
    // One failed index for each of the four offline requests: 6, 7, 9 and 8.
    EXPECT_EQ(rig.CountLogs("AWS: Internet Error loading chapter count "), 4);
    // This shorter text also matches the four index messages, so 5 means those and the failed load
    // of chapter 8.
    EXPECT_EQ(rig.CountLogs("AWS: Internet Error loading chapter "), 5);
    EXPECT_EQ(Manager()->currentLoadedChapterNumber, 7);
}

TEST_F(ChapterSupplyTest, AWipedCacheDownloadsEveryChapterOnceAgain) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    DownloadAll();
    // The download flags outlive the files: the bookkeeping still claims 6 to 8, and the request
    // has to find out that the cache no longer holds them.
    std::filesystem::remove_all(store.CacheFolder());
    const size_t before = store.Requests();
    EXPECT_EQ(Ask(7), (std::vector<Notice>{{Status::fetching, 0}, {Status::success, 7}}));
    EXPECT_EQ(rig.CountLogs("AWS: Here"), 2);  // "Here" and "Here also"
    EXPECT_EQ(Flags(), (std::vector<int>{6, 7, 8}));
    // Two indexes, 7 (kept as it arrives) and 6 and 8 once more; the final load is from the cache.
    EXPECT_EQ(store.Requests() - before, 5u);
    EXPECT_EQ(store.CachedFiles(), 3u);
    EXPECT_EQ(Manager()->currentLoadedChapterNumber, 7);
}

// A cache that keeps nothing: the re-download runs once, and each later request costs one download.
TEST_F(ChapterSupplyTest, ACacheThatCannotWriteStaysBounded) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    // An ordinary file at the folder's path means no cache file can be created below it. It has to
    // be there before the first download.
    std::ofstream(store.CacheFolder()) << "a file where the cache folder should be";
    DownloadAll();
    EXPECT_EQ(Flags(), (std::vector<int>{6, 7, 8}));
    size_t before = store.Requests();
    EXPECT_EQ(Ask(7), (std::vector<Notice>{{Status::fetching, 0}, {Status::success, 7}}));
    // 7, the index twice, 6 to 8 again, and 7 at the end, which cannot come from the cache.
    EXPECT_EQ(store.Requests() - before, 7u);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "came over the network again"), 1);
    before = store.Requests();
    EXPECT_EQ(Ask(8), (std::vector<Notice>{{Status::success, 8}}));
    // The index and chapter 8 itself. A second round of the bulk download would add more.
    EXPECT_EQ(store.Requests() - before, 2u);
    EXPECT_EQ(Manager()->currentLoadedChapterNumber, 8);
}

TEST_F(ChapterSupplyTest, AChapterThatFailsInABulkDownloadIsFetchedByTheNext) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    store.WriteIndex(9);
    ASSERT_TRUE(store.Command({{"cmd", "status"}, {"path", "/b41/chapter7"}, {"code", 500}}));
    DownloadAll();
    EXPECT_EQ(Flags(), (std::vector<int>{6, 8, 9}));
    // Counts only the unbroken run from the start: the flags 6, 8 and 9 with five packed chapters
    // would make 8, but the gap at 7 ends the run at 6.
    EXPECT_EQ(PPChapterData::GetDownloadedChapterCount(), 6);
    EXPECT_EQ(rig.CountLogs("AWS: Error loading chapter HTTP 500 7"), 1);

    ASSERT_TRUE(store.Command({{"cmd", "reset"}}));
    // Chapter 8 is cached already, but with the count stopped at 6 another bulk download runs
    // first and closes the gap.
    EXPECT_EQ(Ask(8), (std::vector<Notice>{{Status::fetching, 0}, {Status::success, 8}}));
    // The refused attempt and the successful one.
    EXPECT_EQ(store.Requests("/b41/chapter7"), 2u);
    EXPECT_EQ(store.Requests("/b41/chapter8"), 1u);  // then 8 and 9 from the cache
    EXPECT_EQ(PPChapterData::GetDownloadedChapterCount(), 9);

    // The store refusing a chapter asked alone.
    ASSERT_TRUE(store.Command({{"cmd", "status"}, {"path", "/b41/chapter10"}, {"code", 404}}));
    store.WriteIndex(10);
    EXPECT_EQ(Ask(10), (std::vector<Notice>{{Status::fetching, 0}, {Status::error, 0}}));
    EXPECT_EQ(Manager()->currentLoadedChapterNumber, 8);

    // Downloaded before, lost from the cache, and refused by the store.
    std::filesystem::remove_all(store.CacheFolder());
    ASSERT_TRUE(store.Command({{"cmd", "status"}, {"path", "/b41/chapter6"}, {"code", 500}}));
    EXPECT_EQ(Ask(6), (std::vector<Notice>{{Status::error, 0}}));
    EXPECT_EQ(Manager()->currentLoadedChapterNumber, 8);
}

TEST_F(ChapterSupplyTest, LevelRecordsOfALaterChapterComeOnceItIsCurrent) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    ASSERT_NE(Manager()->getLevelInfo(61), nullptr);  // chapter 5 is packed: current at once
    EXPECT_EQ(Manager()->currentLoadedChapterNumber, 5);
    // A baseline, so that only the index request caused by the next call is measured.
    const size_t before = store.Requests("/b41/chapter_count");
    EXPECT_EQ(Manager()->getLevelInfo(90), nullptr);  // chapter 6 is only asked for
    // The null answer is not followed by any callback, so a caller has to ask again once the
    // chapter is current.
    EXPECT_TRUE(rig.PumpUntil([&] { return Manager()->currentLoadedChapterNumber == 6; }, kCap));
    EXPECT_EQ(store.Requests("/b41/chapter_count"), before + 1);
    ASSERT_NE(Manager()->getLevelInfo(90), nullptr);
    EXPECT_EQ(Manager()->getLevelInfo(90)->Number, 90);
}

// Requests are not merged: the one that finishes last leaves its chapter current.
TEST_F(ChapterSupplyTest, OverlappingRequestsLeaveTheLastToFinishCurrent) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    // With both chapters cached, only the speed of the index answer decides which request finishes
    // first.
    DownloadAll();
    // The delay stays under the 3000 ms request limit, so the request for chapter 6 is late but
    // does not fail.
    ASSERT_TRUE(store.Command({{"cmd", "delay"}, {"path", "/b41/chapter_count"}, {"ms", 2000}}));
    std::vector<Notice> six, seven;
    Manager()->getChapterData(6, [&](Status s, auto c) { six.push_back({s, c ? c->chapterNumber : 0}); });
    // The bulk download made four requests, the index and chapters 6 to 8. The fifth is the
    // delayed index for chapter 6, and it must have reached the store before the reset lifts the
    // delay for chapter 7.
    ASSERT_TRUE(store.Peer().WaitForCount([](const engine::Json& j) { return j.value("type", "") == "request"; }, 5,
                                          kCap));
    ASSERT_TRUE(store.Command({{"cmd", "reset"}}));
    Manager()->getChapterData(7, [&](Status s, auto c) { seven.push_back({s, c ? c->chapterNumber : 0}); });
    ASSERT_TRUE(rig.PumpUntil([&] { return !seven.empty(); }, kCap));
    EXPECT_TRUE(six.empty());
    EXPECT_EQ(Manager()->currentLoadedChapterNumber, 7);
    ASSERT_TRUE(rig.PumpUntil([&] { return !six.empty(); }, kCap));
    EXPECT_EQ(six, (std::vector<Notice>{{Status::success, 6}}));
    EXPECT_EQ(seven, (std::vector<Notice>{{Status::success, 7}}));
    // Chapter 6 was asked for first but finished last, so it replaces 7.
    EXPECT_EQ(Manager()->currentLoadedChapterNumber, 6);
}

TEST_F(ChapterSupplyTest, ThePrefetchStartsFromLevel41) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    // Set before the manager is first used, because the check for new chapters runs as the service
    // starts.
    PPLevelData::setNextLevel(40);
    Manager();
    rig.PumpFor(300ms);
    EXPECT_EQ(store.Requests(), 0u);
    EXPECT_EQ(rig.CountLogs("AWS: Not checking for new chapters as chapter 4 not complete"), 1);
    EXPECT_EQ(rig.CountLogs("AWS: Prefetch limit level is 41"), 1);

    PPLevelData::setNextLevel(41);
    Manager()->checkForNewChapters(nullptr);
    // There is no callback to wait for, so the downloaded count shows the end: it reaches 8 once
    // 6, 7 and 8 are all in.
    ASSERT_TRUE(rig.PumpUntil([] { return PPChapterData::GetDownloadedChapterCount() == 8; }, kCap));
    EXPECT_EQ(Manager()->currentLoadedChapterNumber, -1);
    // The same count again: nothing to download.
    const size_t before = store.Requests();
    Manager()->checkForNewChapters(nullptr);
    ASSERT_TRUE(rig.PumpUntil([&] { return store.Requests() == before + 1; }, kCap));
    // The single request is the index. Pumping on gives an unwanted chapter download time to
    // appear before the total is checked again.
    rig.PumpFor(300ms);
    EXPECT_EQ(store.Requests(), before + 1);
}

TEST_F(ChapterSupplyTest, TheDevelopmentPathsServeOnlyADebugBuildWithAnalyticsOff) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    // Both folders offer the same content, so the notices are the same either way and only the
    // request paths tell which one was used.
    store.WriteIndex(6);
    store.WriteIndex(6, "test_chapters");
    store.Write("chapter6", ChapterBundleText(6), "test_chapters");
    Analytics::enableAnalytics = false;
    Manager();
    rig.Step(2);  // the service has started
    EXPECT_EQ(Ask(6), (std::vector<Notice>{{Status::fetching, 0}, {Status::success, 6}}));
    // This local hides the fixture's member of the same name for the rest of the test.
    const std::string folder = engine::kDebugBuild ? "/test_chapters/" : "/b41/";
    EXPECT_EQ(store.Requests(folder + "chapter_count"), 1u);
    EXPECT_EQ(store.Requests(folder + "chapter6"), 1u);
    // The index and one chapter are the whole traffic, so the other folder was never touched.
    EXPECT_EQ(store.Requests(), 2u);
}

TEST_F(ChapterSupplyTest, AStoreAddressThatIsNotHttpsIsRefusedAtStart) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    // Same host and port as the running store with only the scheme changed. Zero requests below
    // then means the address was refused before any connection carried one.
    UseStore("http://127.0.0.1:" + std::to_string(store.Peer().Port()));
    EXPECT_EQ(Ask(6), (std::vector<Notice>{{Status::unableToCheck, 0}}));
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "AWS: The content store address must begin with https://"), 1);
    EXPECT_EQ(store.Requests(), 0u);
}

// A broken index or bundle gives error and leaves the player's chapter, bookkeeping and cache.
TEST_F(ChapterSupplyTest, ABrokenIndexChangesNothing) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    EXPECT_EQ(Ask(7).back(), (Notice{Status::success, 7}));
    // Any chapter in progress would do; a level set here makes sure the snapshot can reveal a lost
    // or reset value.
    PPLevelData::setNextLevel(75);
    const Kept kept = Snapshot();
    // In order: a count given as text, a fraction, a count below the five packed chapters, two
    // that are too large, a missing outer object, and JSON that is cut off.
    const char* indexes[] = {
        R"({"RemoteChaptersData": {"chapterCount": "9"}})",  R"({"RemoteChaptersData": {"chapterCount": 9.5}})",
        R"({"RemoteChaptersData": {"chapterCount": 4}})",    R"({"RemoteChaptersData": {"chapterCount": 201}})",
        R"({"RemoteChaptersData": {"chapterCount": 1e9}})",  R"({"chapterCount": 9})",
        R"({"RemoteChaptersData": {"chapterCount": 9})",
    };
    int failures = 0;
    for (const char* index : indexes) {
        SCOPED_TRACE(index);
        store.Write("chapter_count", index);
        EXPECT_EQ(Ask(9), (std::vector<Notice>{{Status::unableToCheck, 0}}));
        EXPECT_EQ(Ask(6), (std::vector<Notice>{{Status::success, 6}}));  // downloaded before
        // Chapter 7 has to come last, since the snapshot was taken with it current. Asking for 6
        // in between also means 7 is not current yet and needs an index of its own.
        EXPECT_EQ(Ask(7), (std::vector<Notice>{{Status::success, 7}}));
        failures += 3;  // one index a request
        // The logs are not cleared between rounds, so the number grows by 3 each time and ends at
        // 21 after seven indexes.
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "AWS: Error loading chapter count "), failures);
        EXPECT_EQ(Snapshot(), kept);
    }
}

TEST_F(ChapterSupplyTest, ARejectedBundleChangesNothing) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    EXPECT_EQ(Ask(7).back(), (Notice{Status::success, 7}));
    PPLevelData::setNextLevel(75);
    store.WriteIndex(9);
    // Stores the new count before the snapshot; otherwise the first broken bundle would change it
    // from 8 to 9 and the comparison would fail for the wrong reason.
    EXPECT_EQ(Ask(8), (std::vector<Notice>{{Status::success, 8}}));  // the count 9 is stored
    const Kept kept = Snapshot();
    const struct {
        BrokenChapter kind;
        const char* fault;
    } cases[] = {
        {BrokenChapter::Unparsable, "chapter 9"},
        {BrokenChapter::WrongNumber, "chapterNumber: 10, needs 9"},
        {BrokenChapter::ShortRow, "level 141, row 0: 4 tiles, needs 5"},
        {BrokenChapter::Padded, "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        store.Write("chapter9", testing_support::BrokenChapterText(9, c.kind));
        // Starts each case from zero, so the counts below do not depend on the cases before it.
        rig.ClearLogs();
        // Chapter 9 fails in the bulk download and again as the final load.
        EXPECT_EQ(Ask(9), (std::vector<Notice>{{Status::fetching, 0}, {Status::error, 0}}));
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "AWS: Error loading chapter "), 2);
        // At least two, because a short text such as "chapter 9" can occur in more than one
        // message of the same failure.
        EXPECT_GE(rig.CountLogs(engine::LogLevel::Error, c.fault), 2)
            << testing::PrintToString(rig.LogTexts(engine::LogLevel::Error));
        // The padded bundle is turned away for its size, so the messages about rejected content do
        // not apply to it.
        if (c.kind != BrokenChapter::Padded) {
            EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "Chapter content rejected: chapter 9"), 2);
            EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "AWS: Error loading chapter content rejected: "), 2);
        }
        // The snapshot includes the number of cached files, so a refused bundle must not stay in
        // the cache either.
        EXPECT_EQ(Snapshot(), kept);
    }
    // What was cached before still loads offline.
    ASSERT_TRUE(store.Offline());
    EXPECT_EQ(Ask(6), (std::vector<Notice>{{Status::success, 6}}));
    EXPECT_EQ(Ask(7), (std::vector<Notice>{{Status::success, 7}}));
    // By now 7 is current, so chapter 8 really has to come from the cache and is not handed over
    // as the current record.
    EXPECT_EQ(Ask(8), (std::vector<Notice>{{Status::success, 8}}));
}
