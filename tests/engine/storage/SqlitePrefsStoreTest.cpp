// The SQLite store's own promises: values kept across reopen and across a process that exits
// right after writing, damaged files set aside with their bytes, unusable folders falling back to
// memory, failed writes keeping the old value.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

#include "engine/storage/MemoryPrefsStore.h"
#include "engine/storage/SqlitePrefsStore.h"
#include "tests/engine/storage/PrefsCases.h"
#include "tests/support/TestRig.h"

namespace {

using namespace prefs_cases;
namespace fs = std::filesystem;

// The rig's clock stands at 2026-01-01T00:00:00Z.
constexpr const char* kAsideSuffix = ".corrupt-20260101T000000Z";

// Calls Open, which reports a failure, where OpenPrefsStore would answer with a fallback store. An
// EXPECT does not leave the function, so after a failed open the failure is recorded and the
// caller gets null.
std::unique_ptr<engine::SqlitePrefsStore> OpenOrFail(const fs::path& path, engine::SqlitePrefsOptions options = {}) {
    auto opened = engine::SqlitePrefsStore::Open(path, options);
    EXPECT_TRUE(opened.store) << opened.message;
    return std::move(opened.store);
}

// The same length and seed give the same bytes again, so a test can rebuild what it expects
// instead of keeping it.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(byte(gen));
    return out;
}

// Appending with += joins the text to the file name, where / would name a child: "prefs.sqlite3"
// and "-wal" give "prefs.sqlite3-wal", the name SQLite gives its log.
fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

// Whole files are too long to print when they differ.
::testing::AssertionResult SameBytes(const fs::path& path, const std::string& expected) {
    // Asked first because ReadBytes gives an empty string for a file it cannot open, and that
    // would pass as equal where an empty file is expected.
    if (!fs::exists(path)) return ::testing::AssertionFailure() << path << " does not exist";
    const std::string actual = ReadBytes(path);
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " holds " << actual.size() << " bytes, not the "
                                         << expected.size() << " expected";
}

class SqliteStore : public ::testing::Test {
protected:
    // Only a name: no file is there until the test makes one, and each test has its own folder.
    fs::path StorePath() const { return folder_ / "prefs.sqlite3"; }

    testing_support::TestRig rig_;
    TempFolder folder_;
};

TEST_F(SqliteStore, KeepsEveryEntryAcrossReopen) {
    // The store is a temporary, so it is closed at the end of this statement, before the next one
    // opens the file.
    SetAll(*OpenOrFail(StorePath()));
    const auto reopened = OpenOrFail(StorePath());
    for (const auto& e : Entries()) ExpectHolds(*reopened, e);
}

TEST_F(SqliteStore, PlainSqlSeesOneRowPerKeyInAWalFile) {
    {
        const auto store = OpenOrFail(StorePath());
        store->SetInt("LivesCount", 5);
        store->SetFloat("MusicVolume", 0.5f);
        store->SetString("PlayerName", "Ada");
        store->SetString("PlayerName", "Bea");
        // A second connection sees only committed rows, so the writes above must be committed by
        // the time their calls return.
        RawConnection raw(StorePath());
        EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
        // A row fills the column of its own type and leaves the other two NULL. The second write
        // of PlayerName replaces the first, so there is one row with Bea, not two.
        EXPECT_EQ(raw.Rows(R"(SELECT "key", "type", "int", "real", "text" FROM prefs ORDER BY "key")"),
                  (std::vector<std::string>{"LivesCount|int|5|NULL|NULL", "MusicVolume|float|NULL|0.5|NULL",
                                            "PlayerName|string|NULL|NULL|Bea"}));
    }
    // raw was declared last and so closes first. That leaves the store as the last connection, and
    // SQLite folds the WAL back and removes it when the last one closes.
    EXPECT_FALSE(fs::exists(WithSuffix(StorePath(), "-wal")));
}

TEST_F(SqliteStore, InstallingAnotherStoreClosesTheFile) {
    engine::PrefsStore::Install(OpenOrFail(StorePath()));
    engine::PrefsStore::Current().SetInt("LivesCount", 4);
    // Shows that the log was there at all; without this, its absence below would prove nothing.
    ASSERT_TRUE(fs::exists(WithSuffix(StorePath(), "-wal")));
    engine::PrefsStore::Install(nullptr);
    // Closed: the WAL is folded back and no lock file stays behind.
    EXPECT_FALSE(fs::exists(WithSuffix(StorePath(), "-wal")));
    EXPECT_FALSE(fs::exists(WithSuffix(StorePath(), "-shm")));
    // Current still answers after a null Install, but with a store that holds nothing of the old
    // one.
    EXPECT_FALSE(engine::PrefsStore::Current().HasKey("LivesCount"));
    EXPECT_EQ(OpenOrFail(StorePath())->GetInt("LivesCount"), 4);
}

// ---- A child process that writes and exits at once ----

struct ChildEnd {
    const char* name;
    bool runsExitHandlers;  // exit(0) with the store installed, or _exit(0) with it still open
};
// googletest finds this by its argument type and prints the name; without it a failure would show
// the parameter as raw bytes.
void PrintTo(const ChildEnd& c, std::ostream* os) { *os << c.name; }

class SqliteChild : public SqliteStore, public ::testing::WithParamInterface<ChildEnd> {};

TEST_P(SqliteChild, WritesOfAChildThatExitsAreKept) {
    // Closed again before the fork: an SQLite connection must not be carried into a child process.
    OpenOrFail(StorePath())->SetInt("before the child", 1);
    // The child inherits a copy of the stdio buffers, and std::exit would flush it, printing the
    // parent's pending output twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (GetParam().runsExitHandlers) {
            engine::PrefsStore::Install(engine::OpenPrefsStore(StorePath()));
            SetAll(engine::PrefsStore::Current());
            // std::exit runs the exit handlers and destroys static objects but not this function's
            // locals, so the store is installed rather than held in a local.
            std::exit(0);
        }
        auto opened = engine::SqlitePrefsStore::Open(StorePath());
        // A failed assertion in the child would be recorded in the child's memory only, so the
        // exit code tells the parent: 3 for a store that did not open.
        if (!opened.store) _exit(3);
        SetAll(*opened.store);
        // _exit runs no destructor and no exit handler. The store is never closed, so the entries
        // last only if each write had reached the file or its WAL when its call returned.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child ended by a signal has no exit status to read, so this is asked before WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const auto store = OpenOrFail(StorePath());
    EXPECT_EQ(store->GetInt("before the child"), 1);
    for (const auto& e : Entries()) ExpectHolds(*store, e);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 0);
}

// The name becomes part of the test's name, where googletest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Ends, SqliteChild,
                         ::testing::Values(ChildEnd{"Exit", true}, ChildEnd{"UnderscoreExit", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Files that are no store ----

struct BadFile {
    const char* name;
    // Leaves a closed file at the given path, with a log beside it where the case needs one.
    std::function<void(const fs::path&)> make;
    std::vector<Entry> carried = {};  // rows still read from it, found in the fresh store
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class SqliteBadFile : public SqliteStore, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SqliteBadFile, IsSetAsideWithItsBytesAndAFreshStoreWorks) {
    GetParam().make(StorePath());
    // Both files are read before the store is opened, since opening moves them away and puts a new
    // file in their place.
    const std::string original = ReadBytes(StorePath());
    const bool hadWal = fs::exists(WithSuffix(StorePath(), "-wal"));
    const std::string originalWal = hadWal ? ReadBytes(WithSuffix(StorePath(), "-wal")) : "";
    // Some cases open a store while making their file; from here on only what OpenPrefsStore logs
    // is counted.
    rig_.ClearLogs();

    const fs::path aside = WithSuffix(StorePath(), kAsideSuffix);
    {
        const auto store = engine::OpenPrefsStore(StorePath());
        const auto* sqlite = dynamic_cast<engine::SqlitePrefsStore*>(store.get());
        ASSERT_NE(sqlite, nullptr);
        EXPECT_TRUE(sqlite->IsOpen());
        // One line has to say it all: the name the old file now has and how many keys were
        // carried. TableWithoutItsPrimaryKey carries two, so it expects "2 keys that could still
        // be read".
        EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 1);
        EXPECT_TRUE(rig_.HasLog(engine::LogLevel::Error, aside.string()));
        EXPECT_TRUE(rig_.HasLog(engine::LogLevel::Error,
                                std::to_string(GetParam().carried.size()) + " keys that could still be read"));
        for (const Entry& e : GetParam().carried) ExpectHolds(*store, e);
        // No case carries this key, so finding it would mean the fresh store is not fresh. The 3
        // written next must still be there after the reopen.
        EXPECT_FALSE(store->HasKey("LivesCount"));
        store->SetInt("LivesCount", 3);
    }
    // Compared once the store is closed, so a write to the file after it was set aside would show
    // as well.
    EXPECT_TRUE(SameBytes(aside, original));
    if (hadWal) {
        // The log's suffix comes after the aside suffix, giving
        // "prefs.sqlite3.corrupt-20260101T000000Z-wal". SQLite looks for a log under exactly its
        // database's name plus "-wal", so the pair stays together.
        EXPECT_TRUE(SameBytes(WithSuffix(aside, "-wal"), originalWal));
    }
    const auto reopened = OpenOrFail(StorePath());
    EXPECT_EQ(reopened->GetInt("LivesCount"), 3);
    // Read through a second open, so the carried rows must be in the new file and not just in the
    // first store's memory.
    for (const Entry& e : GetParam().carried) ExpectHolds(*reopened, e);
}

void MakeStoreWithDamagedPage(const fs::path& path) {
    {
        // The block closes the store, which folds the log back, so the bytes read below are the
        // whole store.
        const auto store = OpenOrFail(path);
        for (int i = 0; i < 300; ++i) store->SetString("LevelResult" + std::to_string(i), std::string(100, 'x'));
    }
    std::string bytes = ReadBytes(path);
    // The values alone come to 300 times 100, or 30,000 bytes, well over three pages of 4096
    // (12,288), so the page replaced next is a full one inside the file.
    ASSERT_GT(bytes.size(), 3u * 4096);
    // Offset 4096 is where page 2 begins. Page 1 with the file header stays whole, so the header
    // gives no sign of the damage.
    bytes.replace(4096, 4096, RandomBytes(4096, 7));  // the table's root page
    WriteBytes(path, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteBadFile,
    ::testing::Values(
        BadFile{"RandomBytes",
                [](const fs::path& p) {
                    WriteBytes(p, RandomBytes(8192, 1));
                    // With a log present too, the test also checks that it is moved along with its
                    // file, byte for byte.
                    WriteBytes(WithSuffix(p, "-wal"), RandomBytes(600, 2));
                }},
        BadFile{"HeaderThenGarbage",
                [](const fs::path& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + RandomBytes(4080, 3)); }},
        BadFile{"DamagedPage", MakeStoreWithDamagedPage},
        BadFile{"EmptyFileBesideAWal",
                [](const fs::path& p) {
                    // SQLite takes a file of no bytes for a new, empty database and reports no
                    // error, so SQLite itself will not flag this file as bad.
                    WriteBytes(p, "");
                    WriteBytes(WithSuffix(p, "-wal"), RandomBytes(600, 4));
                }},
        BadFile{"SomeoneElsesDatabase",
                [](const fs::path& p) {
                    // Closed at the end of the lambda, so the database is complete on disk before
                    // the test reads its bytes.
                    RawConnection raw(p);
                    // A sound database whose table has the expected name but other columns:
                    // neither the header nor the table's name gives it away.
                    raw.Exec("CREATE TABLE prefs (name TEXT, setting BLOB); INSERT INTO prefs VALUES ('a', x'00')");
                }},
        // A file cut to nothing, as a copy onto a full disk leaves it.
        BadFile{"EmptyFile", [](const fs::path& p) { WriteBytes(p, ""); }},
        // Every write would add a row and every read find the oldest; the newest is carried.
        BadFile{"TableWithoutItsPrimaryKey",
                [](const fs::path& p) {
                    RawConnection raw(p);
                    // With no primary key, two rows for Gems can stand side by side. The one
                    // inserted last must win, so the carried list has Gems once, with 9 and not 5.
                    raw.Exec(R"(CREATE TABLE prefs ("key" TEXT NOT NULL, "type" TEXT NOT NULL, "int" INTEGER,
                                "real" REAL, "text" TEXT);
                                INSERT INTO prefs VALUES ('Gems', 'int', 5, NULL, NULL);
                                INSERT INTO prefs VALUES ('Name', 'string', NULL, NULL, 'Ada');
                                INSERT INTO prefs VALUES ('Gems', 'int', 9, NULL, NULL);)");
                },
                {{"Gems", int32_t{9}}, {"Name", "Ada"s}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStore, ASecondSetAsideInTheSameSecondKeepsTheFirst) {
    WriteBytes(StorePath(), RandomBytes(5000, 11));
    engine::OpenPrefsStore(StorePath());
    // The store opened above was a temporary and is already closed, so this replaces the fresh
    // file with a second bad one. The clock has not moved, so both set-asides want the same name,
    // and the later one must take "-2" instead of overwriting seed 11's bytes.
    WriteBytes(StorePath(), RandomBytes(5000, 12));
    engine::OpenPrefsStore(StorePath());
    EXPECT_TRUE(SameBytes(WithSuffix(StorePath(), kAsideSuffix), RandomBytes(5000, 11)));
    EXPECT_TRUE(SameBytes(WithSuffix(StorePath(), std::string(kAsideSuffix) + "-2"), RandomBytes(5000, 12)));
}

// ---- Folders and files that cannot be used ----

struct Unusable {
    const char* name;
    std::function<fs::path(const fs::path& folder)> make;  // gives the store's path
    bool byPermissions;                                     // does not bind a root user
};
void PrintTo(const Unusable& c, std::ostream* os) { *os << c.name; }

class SqliteUnusable : public SqliteStore, public ::testing::WithParamInterface<Unusable> {};

TEST_P(SqliteUnusable, FallsBackToMemoryWithAnErrorLineAndTouchesNothing) {
    // Root writes past permission bits, so the folder would be usable and the store would open as
    // usual.
    if (GetParam().byPermissions && geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    const fs::path path = GetParam().make(folder_.Path());
    // For a path below a plain file this gives false instead of throwing, so
    // FileWhereTheFolderShouldBe gets through here as well.
    const bool existed = fs::exists(path);
    const std::string before = existed ? ReadBytes(path) : "";
    rig_.ClearLogs();

    const auto store = engine::OpenPrefsStore(path);
    // The type has to be checked: a SqlitePrefsStore that keeps its writes for later would answer
    // the reads below in the same way.
    ASSERT_NE(dynamic_cast<engine::MemoryPrefsStore*>(store.get()), nullptr);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 1);
    EXPECT_TRUE(rig_.HasLog(engine::LogLevel::Error, "kept in memory for this run only"));
    store->SetInt("LivesCount", 2);
    EXPECT_EQ(store->GetInt("LivesCount"), 2);

    EXPECT_EQ(fs::exists(path), existed);
    if (existed) {
        EXPECT_TRUE(SameBytes(path, before));
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder_.Path()))
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
}

// The store is closed before the path is returned, so the 5 is in the main file and no log is left
// when the caller takes permissions away.
fs::path StoreWithOneValue(const fs::path& path) {
    OpenOrFail(path)->SetInt("LivesCount", 5);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Places, SqliteUnusable,
    ::testing::Values(
        Unusable{"MissingFolder", [](const fs::path& f) { return f / "missing" / "prefs.sqlite3"; }, false},
        Unusable{"FileWhereTheFolderShouldBe",
                 [](const fs::path& f) {
                     WriteBytes(f / "data", "not a folder");
                     return f / "data" / "prefs.sqlite3";
                 },
                 false},
        Unusable{"FolderWithoutWritePermission",
                 [](const fs::path& f) {
                     fs::create_directory(f / "data");
                     // Reading and entering stay allowed, so the test can still list the folder
                     // and only making files in it fails. TempFolder gives the write permission
                     // back before it removes everything.
                     fs::permissions(f / "data", fs::perms::owner_read | fs::perms::owner_exec);
                     return f / "data" / "prefs.sqlite3";
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Read-only files and folders ----

// Root writes past permissions, so these run only for another user; the read-only volume of
// PrefsDiskTest binds root too.
class SqliteReadOnly : public SqliteStore, public ::testing::WithParamInterface<Unusable> {};

TEST_P(SqliteReadOnly, ShowsWhatTheFileHoldsAndTouchesNothing) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    const fs::path path = GetParam().make(folder_.Path());
    const std::string before = ReadBytes(path);
    rig_.ClearLogs();
    {
        const auto store = engine::OpenPrefsStore(path);
        const auto* sqlite = dynamic_cast<engine::SqlitePrefsStore*>(store.get());
        ASSERT_NE(sqlite, nullptr);
        // Not the memory fallback: the file can be read, so its 5 must be shown.
        EXPECT_TRUE(sqlite->IsReadOnly());
        EXPECT_EQ(store->GetInt("LivesCount"), 5);
        EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "this run's progress will not be kept"), 1);
        // The 2 is read back in this run, while the byte comparison after the close shows that it
        // never reached the file.
        store->SetInt("LivesCount", 2);
        EXPECT_EQ(store->GetInt("LivesCount"), 2);
    }
    EXPECT_TRUE(SameBytes(path, before));
    for (const auto& entry : fs::recursive_directory_iterator(folder_.Path()))
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Places, SqliteReadOnly,
    ::testing::Values(Unusable{"StoreInAFolderMadeReadOnly",
                               [](const fs::path& f) {
                                   fs::create_directory(f / "data");
                                   const fs::path path = StoreWithOneValue(f / "data" / "prefs.sqlite3");
                                   // Taken away only after the store is made and closed, since
                                   // SQLite has to create the file and its log in this folder.
                                   fs::permissions(f / "data", fs::perms::owner_read | fs::perms::owner_exec);
                                   return path;
                               },
                               true},
                      Unusable{"ReadOnlyStoreFile",
                               [](const fs::path& f) {
                                   const fs::path path = StoreWithOneValue(f / "prefs.sqlite3");
                                   // The folder itself stays writable, so renaming the file would
                                   // work here. The search for ".corrupt-" therefore shows that a
                                   // read-only store is not treated as a damaged one.
                                   fs::permissions(path, fs::perms::owner_read);
                                   return path;
                               },
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Writes that meet another program's lock ----

struct WriteCase {
    const char* name;
    std::function<void(engine::PrefsStore&)> write;
    std::function<void(const engine::PrefsStore&)> expect;  // what reads give after it
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class SqliteLockedWrite : public SqliteStore, public ::testing::WithParamInterface<WriteCase> {};

// Nothing is dropped: the write is read back as written at once, and stored when the lock goes.
TEST_P(SqliteLockedWrite, IsKeptReadBackAndStoredOnceTheLockGoes) {
    // With an interval of zero, a later call may try the kept writes again at once, and the short
    // busy timeout keeps each try brief while the lock is held.
    auto store = OpenOrFail(StorePath(), {.busyTimeout = std::chrono::milliseconds(10),
                                          .retryInterval = std::chrono::milliseconds(0)});
    store->SetInt("Gems", 150);
    store->SetString("Name", "Ada");
    {
        RawConnection other(StorePath());
        // Takes the write lock straight away instead of at the first write. In WAL mode readers
        // are not held up, so the store can still read while its writes are refused.
        other.Exec("BEGIN IMMEDIATE");
        rig_.ClearLogs();
        GetParam().write(*store);
        EXPECT_GT(store->PendingCount(), 0u);
        GetParam().expect(*store);
        EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "they are kept and tried again"), 1);
        // Tried again and again while the lock holds, said once.
        store->Retry();
        // A key that no case checks. It comes after the case's own writes, so it must outlive a
        // kept DeleteAll and be found as 4 at the end.
        store->SetInt("Lives", 4);
        EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 1);
        // The file still has just the first two rows, so the reads checked above were answered
        // from the kept writes.
        EXPECT_EQ(other.Rows(R"(SELECT "key", "int", "text" FROM prefs ORDER BY "key")"),
                  (std::vector<std::string>{"Gems|150|NULL", "Name|NULL|Ada"}));
        // The other connection changed nothing; ending its transaction only gives the lock back.
        other.Exec("ROLLBACK");
    }
    store->Retry();
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_TRUE(rig_.HasLog(engine::LogLevel::Info, "the writes kept for later are stored"));
    // Closed first, so the checks below read what the file holds and not what this store kept in
    // memory.
    store.reset();
    const auto reopened = OpenOrFail(StorePath());
    GetParam().expect(*reopened);
    EXPECT_EQ(reopened->GetInt("Lives"), 4);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, SqliteLockedWrite,
    ::testing::Values(
        WriteCase{"SetInt", [](engine::PrefsStore& s) { s.SetInt("Gems", 10); },
                  [](const engine::PrefsStore& s) { ExpectHolds(s, {"Gems", int32_t{10}}); }},
        WriteCase{"SetFloat", [](engine::PrefsStore& s) { s.SetFloat("Gems", 1.5f); },
                  [](const engine::PrefsStore& s) { ExpectHolds(s, {"Gems", 1.5f}); }},
        WriteCase{"SetString", [](engine::PrefsStore& s) { s.SetString("Gems", "many"); },
                  [](const engine::PrefsStore& s) { ExpectHolds(s, {"Gems", "many"s}); }},
        WriteCase{"DeleteKey", [](engine::PrefsStore& s) { s.DeleteKey("Gems"); },
                  [](const engine::PrefsStore& s) {
                      ExpectAbsent(s, "Gems");
                      ExpectHolds(s, {"Name", "Ada"s});
                  }},
        WriteCase{"DeleteAll", [](engine::PrefsStore& s) { s.DeleteAll(); },
                  [](const engine::PrefsStore& s) {
                      ExpectAbsent(s, "Gems");
                      ExpectAbsent(s, "Name");
                  }},
        // A later write of a key replaces the one kept; a delete of every key drops the writes before it.
        WriteCase{"SeveralInOrder",
                  [](engine::PrefsStore& s) {
                      // Traced through: Gems is 1, then "two", Name is deleted and Stars is 3;
                      // DeleteAll cancels all of that along with the rows in the file. Then Gems
                      // is 4, Stars is deleted again and Name is "Bea". Replayed in another order,
                      // Gems or Name could be lost or Stars come back.
                      s.SetInt("Gems", 1);
                      s.SetString("Gems", "two");
                      s.DeleteKey("Name");
                      s.SetInt("Stars", 3);
                      s.DeleteAll();
                      s.SetInt("Gems", 4);
                      s.DeleteKey("Stars");
                      s.SetString("Name", "Bea");
                  },
                  [](const engine::PrefsStore& s) {
                      ExpectHolds(s, {"Gems", int32_t{4}});
                      ExpectHolds(s, {"Name", "Bea"s});
                      ExpectAbsent(s, "Stars");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The file refusing a write itself (a fault put into it from outside) is no passing reason.
TEST_F(SqliteStore, AWriteTheFileRefusesLogsAnErrorAndKeepsTheOldValue) {
    const auto store = OpenOrFail(StorePath());
    store->SetInt("Gems", 150);
    // The trigger is stored in the file, so it acts on the store's connection too. Its WHEN clause
    // limits it to Gems, which lets the write of Lives below go through.
    RawConnection(StorePath()).Exec(R"(CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW."key" = 'Gems'
                                       BEGIN SELECT RAISE(ABORT, 'injected fault'); END)");
    rig_.ClearLogs();
    store->SetInt("Gems", 10);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "the stored value is unchanged"), 1);
    EXPECT_EQ(store->GetInt("Gems"), 150);
    // Unlike a lock, this refusal would meet every new try as well, so the write is given up
    // instead of kept and reads go back to 150.
    EXPECT_EQ(store->PendingCount(), 0u);
    // The refused write must not leave the store stuck: the next key is stored without another
    // error.
    store->SetInt("Lives", 5);
    EXPECT_EQ(store->GetInt("Lives"), 5);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 1);
}

// Still locked when the program quits: the keys that are lost are named, their values are not.
TEST_F(SqliteStore, WritesStillKeptAtCloseAreLoggedByKey) {
    // The lock is held by this same thread and outlasts the close, so the close has to give up by
    // itself; 50 ms keeps that wait short.
    auto store = OpenOrFail(StorePath(), {.busyTimeout = std::chrono::milliseconds(5),
                                          .closeTimeout = std::chrono::milliseconds(50)});
    // Declared outside the block because its lock must still be held while the store closes.
    RawConnection other(StorePath());
    {
        other.Exec("BEGIN IMMEDIATE");
        store->SetString("fb_name", "secret value");
        store->SetInt("num_gems\x1b[2J", 7);
        // Drops what was logged when the writes were first kept, so the single error counted below
        // is the close's own, naming both keys.
        rig_.ClearLogs();
        store.reset();
    }
    other.Exec("ROLLBACK");
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 1);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "before closing"), 1);
    EXPECT_TRUE(rig_.HasLog(engine::LogLevel::Error, "'fb_name'"));
    // The escape byte 0x1b is shown as "?" and the rest of the key as it is, so this key cannot
    // clear the terminal that shows the log.
    EXPECT_TRUE(rig_.HasLog(engine::LogLevel::Error, "'num_gems?[2J'"));
    EXPECT_FALSE(rig_.HasLog(engine::LogLevel::Error, "secret value"));
}

// A lock that goes before the program quits: the close stores what is kept.
TEST_F(SqliteStore, TheCloseWaitsForALockThatGoes) {
    // An hour between tries means none falls due during the test, which leaves the close as the
    // only step that can store the write.
    auto store = OpenOrFail(StorePath(), {.busyTimeout = std::chrono::milliseconds(5),
                                          .retryInterval = std::chrono::hours(1)});
    {
        RawConnection other(StorePath());
        other.Exec("BEGIN IMMEDIATE");
        store->SetInt("Gems", 7);
        other.Exec("ROLLBACK");
    }
    EXPECT_EQ(store->PendingCount(), 1u) << "not tried again within the interval";
    store.reset();
    EXPECT_EQ(OpenOrFail(StorePath())->GetInt("Gems"), 7);
}

// The write-ahead log is folded back and cut short, so it cannot grow to fill a small disk.
TEST_F(SqliteStore, TheLogStaysSmallWhateverIsWritten) {
    const auto store = OpenOrFail(StorePath());
    // 3000 writes of 2000 bytes come to about 6 MB, nearly three times the limit checked below, so
    // a log that was never folded back would go over it.
    const std::string value(2000, 'v');
    std::uintmax_t largest = 0;
    for (int i = 0; i < 3000; ++i) {
        // Only 400 keys are used again and again, so the table stays small while the log takes
        // every write.
        store->SetString("LevelResult" + std::to_string(i % 400), value + std::to_string(i));
        // Looked at after every fiftieth write, about 100 KB of values apart, because the log may
        // shrink again between looks and its final size would not show the peak.
        if (i % 50 == 0) largest = std::max(largest, fs::file_size(WithSuffix(StorePath(), "-wal")));
    }
    EXPECT_LE(largest, 2u * 1024 * 1024);
    // Key 7 is written when i is 7, 407 and so on; the last such i below 3000 is 7 + 7 * 400 =
    // 2807. Folding the log back must not bring back an older value.
    EXPECT_EQ(store->GetString("LevelResult7"), value + "2807");
}

}  // namespace
