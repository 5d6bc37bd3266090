/*
 * Checks how a device id is made, stored in a file in the data folder and found again. The fixture
 * points the folder's environment variable at a temporary folder, so the tests can plant, damage
 * or block the file and then see what Get() returns, what the file holds and what was logged. The
 * id has to outlive a wipe of the preferences store, a damaged file is replaced with a warning,
 * and where no file can be written the id still holds for the run. The last test looks at the form
 * of random ids with no folder involved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceId.h"
#include "engine/storage/SqlitePrefsStore.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestRig.h"

using engine::DeviceId;
using engine::LogLevel;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are, so the newline after the id can be compared. A file
// that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the content is in the file
// before the next line runs.
void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// A fresh data folder for each case, with the rig recording log lines.
class DeviceIdTest : public testing::Test {
protected:
    // Members are initialised in the order they are declared, and data_ uses the path of temp_, so
    // temp_ has to stay above it.
    DeviceIdTest() : data_(engine::DataFolder::kEnvVar, temp_.Path().string()) {}

    fs::path IdFile() const { return temp_.Path() / DeviceId::kFileName; }

    testing_support::TestRig rig_;
    TempFolder temp_;
    ScopedEnv data_;
};

TEST_F(DeviceIdTest, MadeAtFirstUseAndStableAfterwards) {
    ASSERT_FALSE(fs::exists(IdFile()));
    const std::string id = DeviceId::Get();
    EXPECT_TRUE(DeviceId::IsValid(id)) << id;
    EXPECT_EQ(ReadFile(IdFile()), id + "\n");
    // The mask keeps the nine permission bits, which must be exactly 0600: read and write for the
    // owner, nothing for anyone else.
    EXPECT_EQ(fs::status(IdFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(DeviceId::Get(), id);
    // A missing file is the normal first run, so it must not be logged as a problem.
    EXPECT_EQ(rig_.CountLogs(LogLevel::Warning) + rig_.CountLogs(LogLevel::Error), 0);
    // Nothing but the id is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(temp_.Path()), fs::directory_iterator()), 1);
}

TEST_F(DeviceIdTest, ReadFromTheFileEveryTimeSoARestartKeepsIt) {
    // Another run's id, already stored: it is read, not remade.
    const std::string earlier = "0f8fad5b-d9cb-469f-a165-70867728950e";
    WriteFile(IdFile(), earlier + "\n");
    EXPECT_EQ(DeviceId::Get(), earlier);
    WriteFile(IdFile(), earlier);  // no newline is fine too
    EXPECT_EQ(DeviceId::Get(), earlier);
    // A valid id without its newline is accepted as it is; the file is not rewritten to add one.
    EXPECT_EQ(ReadFile(IdFile()), earlier);
}

TEST_F(DeviceIdTest, AFullWipeOfTheStoreKeepsIt) {
    auto opened = engine::SqlitePrefsStore::Open(temp_.Path() / "prefs.sqlite3");
    ASSERT_TRUE(opened.store) << opened.message;
    opened.store->SetString("player_id", "abc");
    const std::string id = DeviceId::Get();
    opened.store->DeleteAll();
    // Lets go of the store before its files are removed below. The -wal and -shm files are the
    // ones SQLite keeps beside a database in write-ahead mode.
    opened.store.reset();
    EXPECT_EQ(DeviceId::Get(), id);
    // Even the store's files gone entirely.
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm"}) fs::remove(temp_.Path() / name);
    EXPECT_EQ(DeviceId::Get(), id);
}

TEST_F(DeviceIdTest, ABadFileIsReplacedWithAWarning) {
    // A single newline after the id is allowed, so the case with two of them marks the limit.
    const char* const kBad[] = {
        "",
        "\n",
        "not an id",
        "0F8FAD5B-D9CB-469F-A165-70867728950E",   // upper case
        "0f8fad5b-d9cb-169f-a165-70867728950e",   // version 1
        "0f8fad5b-d9cb-469f-c165-70867728950e",   // another variant
        "0f8fad5bd9cb469fa16570867728950e",       // no hyphens
        "0f8fad5b-d9cb-469f-a165-70867728950e0",  // one digit more
        "0f8fad5b-d9cb-469f-a165-70867728950e\n\n",
        " 0f8fad5b-d9cb-469f-a165-70867728950e",
        "0f8fad5b-d9cb-469f-a165-70867728950e\nmore",
        "{0f8fad5b-d9cb-469f-a165-70867728950e}",
    };
    for (const char* bad : kBad) {
        SCOPED_TRACE(std::string("file \"") + bad + "\"");
        // The counts below are for this file alone, so the lines logged for the previous one have
        // to go.
        rig_.ClearLogs();
        WriteFile(IdFile(), bad);
        const std::string id = DeviceId::Get();
        EXPECT_TRUE(DeviceId::IsValid(id)) << id;
        EXPECT_EQ(rig_.CountLogs(LogLevel::Warning, "Device id"), 1);
        EXPECT_EQ(ReadFile(IdFile()), id + "\n");
        // The second call finds the replacement valid: it returns the same id and the warning
        // count stays at 1.
        EXPECT_EQ(DeviceId::Get(), id);
        EXPECT_EQ(rig_.CountLogs(LogLevel::Warning, "Device id"), 1);
    }
    // A large binary file too, read no further than an id can reach.
    WriteFile(IdFile(), std::string(1 << 20, '\xff'));
    EXPECT_TRUE(DeviceId::IsValid(DeviceId::Get()));
}

TEST_F(DeviceIdTest, WithoutAUsableFolderAnIdForTheRunOnly) {
    WriteFile(temp_.Path() / "file", "in the way");
    // The path runs through a regular file, so no folder can be created there. This setting takes
    // the place of the fixture's.
    ScopedEnv data(engine::DataFolder::kEnvVar, (temp_.Path() / "file/data").string());
    const std::string id = DeviceId::Get();
    EXPECT_TRUE(DeviceId::IsValid(id));
    // Nothing could be stored, so the same answer twice means that the id is kept in memory.
    EXPECT_EQ(DeviceId::Get(), id);
    EXPECT_TRUE(rig_.HasLog(LogLevel::Error, "Device id"));
}

TEST_F(DeviceIdTest, AFolderInPlaceOfTheFileIsLeftAlone) {
    fs::create_directory(IdFile());
    // With something inside it, the folder shows whether clearing the way for the file would have
    // destroyed data.
    WriteFile(IdFile() / "inside", "kept");
    const std::string id = DeviceId::Get();
    EXPECT_TRUE(DeviceId::IsValid(id));
    EXPECT_EQ(DeviceId::Get(), id);
    EXPECT_EQ(ReadFile(IdFile() / "inside"), "kept");
    EXPECT_TRUE(rig_.HasLog(LogLevel::Error, "Device id"));
}

TEST(DeviceIdForm, RandomIdsCarryVersionFourAndTheVariantBits) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = DeviceId::MakeRandom();
        // 32 hex digits and 4 hyphens. This is an ASSERT because the lines below index into the
        // string.
        ASSERT_EQ(id.size(), 36u);
        EXPECT_EQ(id[14], '4') << id;
        // The top two bits of the variant nibble are 10: 8, 9, a or b.
        const int variant = std::stoi(id.substr(19, 1), nullptr, 16);
        // For example a is 1010 in binary, and masking with 1100 leaves 1000, which is 8.
        EXPECT_EQ(variant & 0xC, 0x8) << id;
        EXPECT_TRUE(DeviceId::IsValid(id)) << id;
        seen.insert(id);
    }
    // The set drops duplicates, so a repeated id would leave it short. With 122 random bits in
    // each id, a repeat by chance is not a concern.
    EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
