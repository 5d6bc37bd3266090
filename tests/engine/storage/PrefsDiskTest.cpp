// The store on real file systems the test makes: a disk that fills up, a volume made read-only, a
// file another program holds, a damaged page. Nothing the player earned is lost in any of them.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/MemoryPrefsStore.h"
#include "engine/storage/SqlitePrefsStore.h"
#include "engine/storage/detail/PrefsFileReader.h"
#include "tests/engine/storage/PrefsCases.h"
#include "tests/support/TestRig.h"

namespace {

using namespace prefs_cases;
namespace fs = std::filesystem;
using engine::SqlitePrefsStore;

constexpr engine::SqlitePrefsOptions kEveryCall{.busyTimeout = std::chrono::milliseconds(5),
                                                .retryInterval = std::chrono::milliseconds(0)};

std::unique_ptr<SqlitePrefsStore> OpenOrFail(const fs::path& path, engine::SqlitePrefsOptions options = kEveryCall) {
    auto opened = SqlitePrefsStore::Open(path, options);
    EXPECT_TRUE(opened.store) << opened.message;
    return std::move(opened.store);
}

fs::path WithSuffixOf(const fs::path& path, const std::string& suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

SqlitePrefsStore* AsSqlite(const std::unique_ptr<engine::PrefsStore>& store) {
    return dynamic_cast<SqlitePrefsStore*>(store.get());
}

std::string Result(int i) { return "result of level " + std::to_string(i) + ": " + std::string(1500, 'x'); }

void ExpectResults(const engine::PrefsStore& store, int from, int to) {
    for (int i = from; i < to; ++i)
        EXPECT_EQ(store.GetString("level_result_" + std::to_string(i)), Result(i)) << "level " << i;
}

// A store made and closed with every entry of the table and a few level results.
void MakeStore(const fs::path& path, int results) {
    auto store = OpenOrFail(path);
    SetAll(*store);
    for (int i = 0; i < results; ++i) store->SetString("level_result_" + std::to_string(i), Result(i));
}

class PrefsDisk : public ::testing::Test {
protected:
    testing_support::TestRig rig_;
};

#define MOUNT_OR_SKIP(disk) \
    if (!(disk).Mounted()) GTEST_SKIP() << (disk).Why()

TEST_F(PrefsDisk, WritesOnAFullDiskAreKeptAndStoredWhenSpaceReturns) {
    ScratchDisk disk("1m");
    MOUNT_OR_SKIP(disk);
    const fs::path path = disk / "prefs.sqlite3";
    auto store = OpenOrFail(path);
    store->SetInt("LivesCount", 4);
    disk.Fill();
    rig_.ClearLogs();
    // More than the log, folded back, can make room for.
    for (int i = 0; i < 200; ++i) store->SetString("level_result_" + std::to_string(i), Result(i));
    store->SetInt("LivesCount", 3);
    EXPECT_GT(store->PendingCount(), 0u);
    ExpectResults(*store, 0, 200);
    EXPECT_EQ(store->GetInt("LivesCount"), 3);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "they are kept and tried again"), 1);

    disk.Free();
    EXPECT_TRUE(store->Flush());
    store.reset();
    const auto reopened = OpenOrFail(path);
    ExpectResults(*reopened, 0, 200);
    EXPECT_EQ(reopened->GetInt("LivesCount"), 3);
}

// Full at start, or held by another program: what the file holds is shown, this run's writes are
// kept, and they are stored once the file can be opened.
struct NotNowCase {
    const char* name;
    std::function<std::function<void()>(ScratchDisk&, const fs::path&)> block;  // gives the release
};
void PrintTo(const NotNowCase& c, std::ostream* os) { *os << c.name; }

class PrefsDiskNotNow : public PrefsDisk, public ::testing::WithParamInterface<NotNowCase> {};

TEST_P(PrefsDiskNotNow, AStoreThatCannotOpenShowsItsProgressAndStoresLater) {
    ScratchDisk disk("4m");
    MOUNT_OR_SKIP(disk);
    const fs::path path = disk / "prefs.sqlite3";
    MakeStore(path, 20);
    const std::function<void()> release = GetParam().block(disk, path);
    rig_.ClearLogs();

    const auto store = engine::OpenPrefsStore(path, kEveryCall);
    SqlitePrefsStore* sqlite = AsSqlite(store);
    ASSERT_NE(sqlite, nullptr);
    EXPECT_FALSE(sqlite->IsOpen());
    EXPECT_FALSE(sqlite->IsReadOnly());
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "cannot open " + path.string() + " now"), 1);
    for (const auto& e : Entries()) ExpectHolds(*store, e);
    ExpectResults(*store, 0, 20);
    store->SetInt("LivesCount", 2);
    store->DeleteKey("level_result_3");
    EXPECT_EQ(store->GetInt("LivesCount"), 2);
    EXPECT_FALSE(store->HasKey("level_result_3"));

    release();
    store->Retry();
    EXPECT_TRUE(sqlite->IsOpen());
    EXPECT_EQ(sqlite->PendingCount(), 0u);
    EXPECT_EQ(store->GetInt("LivesCount"), 2);
    const auto again = OpenOrFail(disk / "prefs.sqlite3");
    EXPECT_EQ(again->GetInt("LivesCount"), 2);
    EXPECT_FALSE(again->HasKey("level_result_3"));
    ExpectResults(*again, 4, 20);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PrefsDiskNotNow,
    ::testing::Values(NotNowCase{"FullDisk",
                                 [](ScratchDisk& disk, const fs::path&) {
                                     disk.Fill();
                                     return std::function<void()>([&disk] { disk.Free(); });
                                 }},
                      NotNowCase{"HeldByAnotherProgram",
                                 [](ScratchDisk&, const fs::path& path) {
                                     auto other = std::make_shared<RawConnection>(path);
                                     other->Exec("PRAGMA locking_mode=EXCLUSIVE");
                                     other->Exec("BEGIN EXCLUSIVE");
                                     return std::function<void()>([other]() mutable {
                                         other->Exec("COMMIT");
                                         other.reset();
                                     });
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A read-only volume binds root too: the player sees the progress the file holds, this run's
// play goes on in memory, and the file is neither set aside nor touched.
TEST_F(PrefsDisk, AReadOnlyVolumeShowsItsProgressAndIsLeftAsItIs) {
    ScratchDisk disk("4m");
    MOUNT_OR_SKIP(disk);
    const fs::path path = disk / "prefs.sqlite3";
    MakeStore(path, 20);
    // The last run ended without closing: part of the progress is still in the WAL only.
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto opened = SqlitePrefsStore::Open(path);
        if (!opened.store) _exit(3);
        opened.store->SetString("level_result_20", Result(20));
        opened.store->SetInt("LivesCount", 1);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(disk / "prefs.sqlite3-wal"));
    ASSERT_TRUE(disk.SetReadOnly(true));
    const std::string file = ReadBytes(path);
    const std::string wal = ReadBytes(disk / "prefs.sqlite3-wal");
    rig_.ClearLogs();
    {
        const auto store = engine::OpenPrefsStore(path, kEveryCall);
        SqlitePrefsStore* sqlite = AsSqlite(store);
        ASSERT_NE(sqlite, nullptr);
        EXPECT_TRUE(sqlite->IsReadOnly());
        EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 1);
        EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "this run's progress will not be kept"), 1);
        for (const auto& e : Entries())
            if (e.key != "LivesCount") ExpectHolds(*store, e);
        ExpectResults(*store, 0, 21);
        EXPECT_EQ(store->GetInt("LivesCount"), 1);
        store->SetInt("LivesCount", 0);
        store->Retry();
        EXPECT_EQ(store->GetInt("LivesCount"), 0);
        EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 1) << "said once";
    }
    EXPECT_TRUE(rig_.HasLog(engine::LogLevel::Error, "'LivesCount'"));
    EXPECT_EQ(ReadBytes(path), file);
    EXPECT_EQ(ReadBytes(disk / "prefs.sqlite3-wal"), wal);
    ASSERT_TRUE(disk.SetReadOnly(false));
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    EXPECT_EQ(OpenOrFail(path)->GetInt("LivesCount"), 1);
}

// ---- A damaged page: every row on the other pages is carried into the fresh store ----

struct DamageCase {
    const char* name;
    size_t page;  // from 1; 0 for the last
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class PrefsDamagedPage : public PrefsDisk, public ::testing::WithParamInterface<DamageCase> {};

constexpr int kDamagedKeys = 300;

std::string DamagedValue(int i) { return std::string(100, static_cast<char>('a' + i % 26)); }

// A store of many short rows whose page `page` (from 1; 0 for the last) is then overwritten.
void MakeDamagedStore(const fs::path& path, size_t page) {
    {
        const auto store = OpenOrFail(path);
        engine::PrefsStore::Batch batch(*store);
        for (int i = 0; i < kDamagedKeys; ++i) store->SetString("LevelResult" + std::to_string(i), DamagedValue(i));
    }
    std::string bytes = ReadBytes(path);
    constexpr size_t kPage = 4096;
    const size_t damaged = page != 0 ? page : bytes.size() / kPage;
    ASSERT_GE(bytes.size(), damaged * kPage);
    std::mt19937 gen(7);
    for (size_t i = 0; i < kPage; ++i) bytes[(damaged - 1) * kPage + i] = static_cast<char>(gen());
    WriteBytes(path, bytes);
}

// The rows the store shows, each checked against what was written.
int ExpectReadableRows(const engine::PrefsStore& store) {
    int shown = 0;
    for (int i = 0; i < kDamagedKeys; ++i) {
        const std::string key = "LevelResult" + std::to_string(i);
        if (!store.HasKey(key)) continue;
        ++shown;
        EXPECT_EQ(store.GetString(key), DamagedValue(i)) << key;
    }
    // A page holds fewer than forty of these rows; only the damaged one's are gone.
    EXPECT_GE(shown, kDamagedKeys - 40);
    return shown;
}

TEST_P(PrefsDamagedPage, KeepsEveryReadableKey) {
    TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    MakeDamagedStore(path, GetParam().page);
    rig_.ClearLogs();

    const auto store = engine::OpenPrefsStore(path, kEveryCall);
    ASSERT_NE(AsSqlite(store), nullptr);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 1);
    const int carried = ExpectReadableRows(*store);
    EXPECT_TRUE(rig_.HasLog(engine::LogLevel::Error, std::to_string(carried) + " keys that could still be read"));
}

// Damaged and on a read-only volume: what can be read is shown, and the file stays where it is.
TEST_F(PrefsDisk, ADamagedStoreOnAReadOnlyVolumeShowsWhatCanBeReadAndStaysPut) {
    ScratchDisk disk("4m");
    MOUNT_OR_SKIP(disk);
    const fs::path path = disk / "prefs.sqlite3";
    MakeDamagedStore(path, 5);
    const std::string file = ReadBytes(path);
    ASSERT_TRUE(disk.SetReadOnly(true));
    rig_.ClearLogs();
    {
        const auto store = engine::OpenPrefsStore(path, kEveryCall);
        SqlitePrefsStore* sqlite = AsSqlite(store);
        ASSERT_NE(sqlite, nullptr);
        EXPECT_TRUE(sqlite->IsReadOnly());
        EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "this run's progress will not be kept"), 1);
        ExpectReadableRows(*store);
    }
    ASSERT_TRUE(disk.SetReadOnly(false));
    EXPECT_EQ(ReadBytes(path), file);
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Pages, PrefsDamagedPage,
                         ::testing::Values(DamageCase{"TheTablesRoot", 2}, DamageCase{"ALeaf", 5},
                                           DamageCase{"TheLastPage", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The page reader, on a sound file and its WAL, reads exactly what SQLite reads: it is the only
// reader of a read-only volume or a full disk.
TEST_F(PrefsDisk, ThePageReaderReadsWhatSqliteReads) {
    TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    const auto store = OpenOrFail(path);
    SetAll(*store);
    // Rows longer than a page run on over overflow pages.
    store->SetString("long", std::string(10'000, 'l'));
    store->SetString("longer", std::string(200'000, 'L'));
    store->SetFloat("whole float", 3.0f);
    store->SetInt("deleted", 1);
    store->DeleteKey("deleted");
    ASSERT_TRUE(fs::exists(WithSuffixOf(path, "-wal")));
    const engine::detail::PrefsRows rows = engine::detail::PrefsFileReader::Read(path);
    EXPECT_EQ(rows.size(), Entries().size() + 3);
    engine::MemoryPrefsStore read;
    for (const auto& [key, value] : rows) {
        if (const auto* i = std::get_if<int32_t>(&value)) read.SetInt(key, *i);
        if (const auto* f = std::get_if<float>(&value)) read.SetFloat(key, *f);
        if (const auto* t = std::get_if<std::string>(&value)) read.SetString(key, *t);
    }
    for (const auto& e : Entries()) ExpectHolds(read, e);
    ExpectHolds(read, {"long", std::string(10'000, 'l')});
    ExpectHolds(read, {"longer", std::string(200'000, 'L')});
    ExpectHolds(read, {"whole float", 3.0f});
    ExpectAbsent(read, "deleted");
}

}  // namespace
