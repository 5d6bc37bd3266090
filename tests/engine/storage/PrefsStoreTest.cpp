// One table of cases against both stores: the memory store the tests use and the SQLite store the
// program uses must answer alike.

#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/MemoryPrefsStore.h"
#include "engine/storage/SqlitePrefsStore.h"
#include "tests/engine/storage/PrefsCases.h"
#include "tests/support/TestRig.h"

namespace {

using namespace prefs_cases;

// Selects the store under test. SetUp opens an empty one of that kind, and the test bodies then
// see it through the PrefsStore interface alone, so both kinds are held to the same answers.
enum class Kind { Memory, Sqlite };
const char* Name(Kind kind) { return kind == Kind::Memory ? "Memory" : "Sqlite"; }
void PrintTo(Kind kind, std::ostream* os) { *os << Name(kind); }

class BothStores : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        if (GetParam() == Kind::Memory) {
            store_ = std::make_unique<engine::MemoryPrefsStore>();
        } else {
            auto opened = engine::SqlitePrefsStore::Open(folder_ / "prefs.sqlite3");
            // A fatal failure in SetUp makes googletest skip the test body, so no test meets a
            // null store_.
            ASSERT_TRUE(opened.store) << opened.message;
            store_ = std::move(opened.store);
        }
    }
    // Right answers are not enough: a deleted missing key or a changed type must not log an error
    // either.
    void TearDown() override { EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error), 0); }

    // Destroyed in reverse order: the store closes its file, then the folder goes, then the rig.
    testing_support::TestRig rig_;
    TempFolder folder_;
    std::unique_ptr<engine::PrefsStore> store_;
};

TEST_P(BothStores, EachEntryReadsAsItsTypeAndDefaultsAsAnother) {
    SetAll(*store_);
    for (const auto& e : Entries()) ExpectHolds(*store_, e);
}

TEST_P(BothStores, AMissingKeyReadsTheDefaults) {
    SetAll(*store_);
    // Near misses of keys in the table. A store that folded case, trimmed spaces or cut at a nul
    // would find "nul" or "LivesCount" here.
    for (const std::string& key : {"never set"s, "NUL"s, "nul\0"s, " "s, "LivesCount "s}) ExpectAbsent(*store_, key);
}

TEST_P(BothStores, ASetOfAnotherTypeReplacesTheValue) {
    // Nine pairs, same type included. After 3 and then 1.5f, GetInt must give -77, not the old 3.
    const std::vector<Value> values = {int32_t{3}, 1.5f, "three"s};
    for (const auto& before : values) {
        for (const auto& after : values) {
            store_->DeleteAll();
            Set(*store_, {"Gems", before});
            Set(*store_, {"Gems", after});
            ExpectHolds(*store_, {"Gems", after});
        }
    }
}

TEST_P(BothStores, DeleteKeyRemovesThatKeyOnly) {
    const auto& entries = Entries();
    // Refilled for each key, so a delete of "nul" that also took "nul\0key" shows in the inner
    // loop.
    for (size_t gone = 0; gone < entries.size(); ++gone) {
        SCOPED_TRACE("deleted \"" + entries[gone].key + "\"");
        store_->DeleteAll();
        SetAll(*store_);
        store_->DeleteKey(entries[gone].key);
        ExpectAbsent(*store_, entries[gone].key);
        for (size_t i = 0; i < entries.size(); ++i)
            if (i != gone) ExpectHolds(*store_, entries[i]);
        store_->DeleteKey(entries[gone].key);  // a second time is no error
    }
}

TEST_P(BothStores, DeleteAllEmptiesTheStoreAndItFillsAgain) {
    SetAll(*store_);
    store_->DeleteAll();
    for (const auto& e : Entries()) ExpectAbsent(*store_, e.key);
    SetAll(*store_);
    for (const auto& e : Entries()) ExpectHolds(*store_, e);
}

INSTANTIATE_TEST_SUITE_P(Stores, BothStores, ::testing::Values(Kind::Memory, Kind::Sqlite),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
