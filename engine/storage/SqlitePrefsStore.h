#pragma once
// The key-value store in one SQLite file: one table, every write outside a batch its own committed
// transaction and every batch one transaction (WAL, synchronous NORMAL: a crash of the process
// loses nothing committed), statements prepared once. One connection, used on the main thread only.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqlitePrefsOptions {
    // How long a write waits for another connection's lock before it fails.
    std::chrono::milliseconds busyTimeout{2000};
};

class SqlitePrefsStore final : public PrefsStore {
public:
    enum class OpenFailure {
        None,
        NotAStore,    // not a database, damaged, or a database holding no store of ours
        Unavailable,  // the file cannot be opened or written (folder, permissions, locks)
    };
    struct OpenResult {
        std::unique_ptr<SqlitePrefsStore> store;  // null on failure
        OpenFailure failure = OpenFailure::None;
        std::string message;
    };
    // Opens the file, or creates it when missing; checks it before anything is written.
    static OpenResult Open(const std::filesystem::path& path, const SqlitePrefsOptions& options = {});

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    using PrefsStore::GetString;

    // A write that fails logs an error and leaves the stored value as it was; inside a batch it
    // fails the batch, whose later writes are then dropped.
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    const std::filesystem::path& Path() const { return path_; }

protected:
    void BeginBatch() override;
    bool EndBatch(bool commit) override;

private:
    enum Statement { kGetInt, kGetFloat, kGetString, kHasKey, kSetInt, kSetFloat, kSetString, kDelete, kDeleteAll, kCount };
    class Step;

    SqlitePrefsStore(sqlite3* db, std::filesystem::path path);
    bool Find(Step& step, std::string_view key) const;  // binds the key; true on a row
    void Write(Step& step, std::string_view verb, std::optional<std::string_view> key);

    sqlite3* db_;
    std::filesystem::path path_;
    sqlite3_stmt* statements_[kCount] = {};
    bool batchErrorLogged_ = false;
};

// The program's store at `path`. A file that is not a usable store is renamed aside (never
// deleted) to "<name>.corrupt-<UTC time>" and a fresh store started; a file that cannot be opened
// or written gives the memory store for this run. Both log an error.
std::unique_ptr<PrefsStore> OpenPrefsStore(const std::filesystem::path& path, const SqlitePrefsOptions& options = {});

}  // namespace engine
