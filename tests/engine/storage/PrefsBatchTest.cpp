// Batches of writes: joined when nested, seen by reads inside, committed together at the end with
// their actions after; on the SQLite store a failure anywhere in a batch leaves the file as it was
// before the batch and drops its actions.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/MemoryPrefsStore.h"
#include "engine/storage/SqlitePrefsStore.h"
#include "tests/engine/storage/PrefsCases.h"
#include "tests/support/TestRig.h"

namespace {

using namespace prefs_cases;
using engine::PrefsStore;

enum class Kind { Memory, Sqlite };
const char* Name(Kind kind) { return kind == Kind::Memory ? "Memory" : "Sqlite"; }
void PrintTo(Kind kind, std::ostream* os) { *os << Name(kind); }

class Batches : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        if (GetParam() == Kind::Memory) {
            store_ = std::make_unique<engine::MemoryPrefsStore>();
        } else {
            auto opened = engine::SqlitePrefsStore::Open(folder_ / "prefs.sqlite3", {.busyTimeout = std::chrono::milliseconds(10)});
            ASSERT_TRUE(opened.store) << opened.message;
            store_ = std::move(opened.store);
        }
    }

    testing_support::TestRig rig_;
    TempFolder folder_;
    std::unique_ptr<PrefsStore> store_;
};

TEST_P(Batches, NestedBatchesJoinReadsSeeTheirWritesAndActionsRunAfterTheOutermostInOrder) {
    store_->SetInt("Gems", 5);
    std::vector<std::string> journal;
    {
        PrefsStore::Batch outer(*store_);
        EXPECT_TRUE(store_->InBatch());
        store_->DeleteAll();
        store_->SetInt("Gems", 40);
        outer.AfterCommit([&] { journal.push_back("outer sees " + std::to_string(store_->GetInt("Gems", -1))); });
        {
            PrefsStore::Batch inner(*store_);
            store_->SetString("Name", "Ada");
            inner.AfterCommit([&] { journal.push_back("inner, in batch: " + std::to_string(store_->InBatch())); });
        }
        EXPECT_TRUE(journal.empty()) << "an inner batch's end commits nothing";
        EXPECT_EQ(store_->GetInt("Gems", -1), 40);
        EXPECT_EQ(store_->GetString("Name"), "Ada");
    }
    EXPECT_FALSE(store_->InBatch());
    EXPECT_EQ(journal, (std::vector<std::string>{"outer sees 40", "inner, in batch: 0"}));
    EXPECT_EQ(store_->GetInt("Gems", -1), 40);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 0);
}

TEST_P(Batches, AnActionMayOpenABatchOfItsOwnAndAThrowingActionIsLogged) {
    bool ran = false;
    {
        PrefsStore::Batch batch(*store_);
        batch.AfterCommit([&] { throw std::runtime_error("handler fault"); });
        batch.AfterCommit([&] {
            PrefsStore::Batch again(*store_);
            store_->SetInt("Later", 1);
            again.AfterCommit([&] { ran = true; });
        });
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(store_->GetInt("Later", 0), 1);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "handler fault"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, Batches, ::testing::Values(Kind::Memory, Kind::Sqlite),
                         [](const auto& info) { return std::string(Name(info.param)); });

// ---- The SQLite store: one transaction, all or nothing ----

class SqliteBatch : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = engine::SqlitePrefsStore::Open(Path(), {.busyTimeout = std::chrono::milliseconds(10)});
        ASSERT_TRUE(opened.store) << opened.message;
        store_ = std::move(opened.store);
        store_->SetInt("Gems", 5);
        store_->SetString("Name", "Ada");
    }
    std::filesystem::path Path() const { return folder_ / "prefs.sqlite3"; }
    std::vector<std::string> Rows() { return RawConnection(Path()).Rows(R"(SELECT "key", "int", "text" FROM prefs ORDER BY "key")"); }
    const std::vector<std::string> kBefore = {"Gems|5|NULL", "Name|NULL|Ada"};

    testing_support::TestRig rig_;
    TempFolder folder_;
    std::unique_ptr<engine::SqlitePrefsStore> store_;
};

TEST_F(SqliteBatch, AnotherConnectionSeesNothingUntilTheOutermostBatchEnds) {
    {
        PrefsStore::Batch outer(*store_);
        store_->SetInt("Gems", 40);
        {
            PrefsStore::Batch inner(*store_);
            store_->DeleteKey("Name");
        }
        EXPECT_EQ(Rows(), kBefore);
    }
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Gems|40|NULL"}));
    store_->SetInt("Lives", 3);  // outside a batch: at once
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Gems|40|NULL", "Lives|3|NULL"}));
}

// A write refused inside the batch (a fault put into the file from outside, as a full disk or a
// damaged page would be) rolls back every write of the batch, those before it and after it.
TEST_F(SqliteBatch, AFailedWriteRollsTheWholeBatchBackAndDropsItsActions) {
    struct Case {
        const char* what;
        const char* raise;  // ABORT keeps the transaction open; ROLLBACK ends it at once
    };
    for (const Case& c : {Case{"statement abort", "ABORT"}, Case{"transaction rollback", "ROLLBACK"}}) {
        SCOPED_TRACE(c.what);
        RawConnection(Path()).Exec(("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.\"key\" = 'Refused' "
                                    "BEGIN SELECT RAISE(" + std::string(c.raise) + ", 'injected fault'); END")
                                       .c_str());
        rig_.ClearLogs();
        bool ran = false;
        {
            PrefsStore::Batch batch(*store_);
            batch.AfterCommit([&] { ran = true; });
            store_->DeleteAll();
            store_->SetInt("Gems", 40);
            store_->SetInt("Refused", 1);
            store_->SetString("Name", "Bea");  // must not commit on its own after a rollback
        }
        EXPECT_FALSE(ran);
        EXPECT_EQ(Rows(), kBefore);
        EXPECT_EQ(store_->GetInt("Gems", -1), 5);
        EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "the batch is rolled back"), 1);
        RawConnection(Path()).Exec("DROP TRIGGER refuse");
    }
    // The store works on after it.
    {
        PrefsStore::Batch batch(*store_);
        store_->SetInt("Gems", 41);
    }
    EXPECT_EQ(store_->GetInt("Gems", -1), 41);
}

// Another program's lock at the end: the batch is kept whole, read back, and stored in one
// transaction once the lock goes; later writes of its keys replace its values.
TEST_F(SqliteBatch, ABatchThatMeetsTheWriteLockIsKeptWholeAndStoredLater) {
    RawConnection other(Path());
    other.Exec("BEGIN IMMEDIATE");
    bool ran = false;
    {
        PrefsStore::Batch batch(*store_);
        batch.AfterCommit([&] { ran = true; });
        EXPECT_EQ(store_->GetInt("Gems", -1), 5) << "reads go on";
        store_->SetInt("Gems", 40);
        store_->SetInt("Lives", 3);
        store_->DeleteKey("Name");
    }
    EXPECT_TRUE(ran) << "kept is as good as stored for the game";
    EXPECT_EQ(store_->GetInt("Gems", -1), 40);
    EXPECT_EQ(store_->GetInt("Lives", -1), 3);
    EXPECT_FALSE(store_->HasKey("Name"));
    store_->SetInt("Lives", 2);
    EXPECT_EQ(Rows(), kBefore);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "they are kept and tried again"), 1);
    other.Exec("ROLLBACK");
    EXPECT_TRUE(store_->Flush());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Gems|40|NULL", "Lives|2|NULL"}));
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 1);
}

// A batch ending while writes wait joins them: all of them are stored together.
TEST_F(SqliteBatch, ABatchAfterKeptWritesIsStoredWithThemInOrder) {
    RawConnection other(Path());
    other.Exec("BEGIN IMMEDIATE");
    store_->SetInt("Gems", 6);
    {
        PrefsStore::Batch batch(*store_);
        store_->DeleteAll();
        store_->SetInt("Lives", 1);
    }
    store_->SetString("Name", "Bea");
    other.Exec("ROLLBACK");
    EXPECT_TRUE(store_->Flush());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Lives|1|NULL", "Name|NULL|Bea"}));
}

// Many reads in one batch share one snapshot and hold no lock that would stop another writer.
TEST_F(SqliteBatch, ABatchOfReadsAloneLetsAnotherConnectionWrite) {
    PrefsStore::Batch batch(*store_);
    EXPECT_EQ(store_->GetInt("Gems", -1), 5);
    RawConnection(Path()).Exec(R"(UPDATE prefs SET "int" = 6 WHERE "key" = 'Gems')");
    EXPECT_EQ(store_->GetInt("Gems", -1), 5) << "one snapshot";
}

TEST_F(SqliteBatch, AnExceptionLeavingABatchRollsItBack) {
    try {
        PrefsStore::Batch batch(*store_);
        store_->SetInt("Gems", 40);
        throw std::runtime_error("half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Rows(), kBefore);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, "its writes are rolled back"), 1);
}

}  // namespace
