#pragma once
// The key-value store in one SQLite file: one table, every write outside a batch its own committed
// transaction and every batch one transaction (WAL, synchronous NORMAL: a crash of the process
// loses nothing committed), statements prepared once. One connection, used on the main thread only.
//
// Nothing written is dropped for a passing reason. A write that cannot commit now (another
// program holds the file's lock, the disk is full, a passing I/O error) is kept in memory, read
// back as written, and tried again at most every retry interval and at the latest when the store
// closes; what still cannot be written then is logged by key. No try waits longer than the busy
// timeout, so a locked file never stalls a frame.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/PrefsStore.h"
#include "engine/storage/detail/PendingWrites.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqlitePrefsOptions {
    // How long one try at a write waits for another connection's lock before the write is kept
    // for later.
    std::chrono::milliseconds busyTimeout{4};
    // The least time between two tries of writes kept for later.
    std::chrono::milliseconds retryInterval{250};
    // How long closing the store keeps trying to write what is still kept.
    std::chrono::milliseconds closeTimeout{2000};
};

class SqlitePrefsStore final : public PrefsStore {
public:
    enum class OpenFailure {
        None,
        NotAStore,    // not a database, damaged, empty, or a database holding no store of ours
        Unavailable,  // the file cannot be made (no folder, a file in the folder's place)
        ReadOnly,     // the file, its folder or its volume cannot be written
        NotNow,       // the file is there but cannot be opened now (a full disk, a lock held)
    };
    struct OpenResult {
        std::unique_ptr<SqlitePrefsStore> store;  // null on failure
        OpenFailure failure = OpenFailure::None;
        std::string message;
    };
    // Opens the file, or creates it when missing; checks it before anything is written.
    static OpenResult Open(const std::filesystem::path& path, const SqlitePrefsOptions& options = {});
    // A store that shows `rows` read from the file by other means and keeps this run's writes in
    // memory: for good when `readOnly`, else until the file opens, which each retry tries.
    static std::unique_ptr<SqlitePrefsStore> Detached(const std::filesystem::path& path,
                                                      const SqlitePrefsOptions& options, detail::PrefsRows rows,
                                                      bool readOnly);
    // Every row that can still be read from the file at `path` (and its WAL), damaged or not:
    // through SQLite as far as it reads, then page by page for the rest.
    static detail::PrefsRows ReadEveryRow(const std::filesystem::path& path);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    using PrefsStore::GetString;

    // A write that fails for good (the file refusing it) logs an error and leaves the stored value
    // as it was; one that cannot commit now is kept (see above).
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Tries the writes kept for later once the retry interval has passed since the last try.
    void Retry() override;
    // Tries them now; true when nothing is kept any more.
    bool Flush();
    // Writes kept for later (a "delete every key" counts as one).
    std::size_t PendingCount() const { return pending_.Count(); }
    bool IsReadOnly() const { return readOnly_; }
    // The file is open; false while a store that could not open it waits to.
    bool IsOpen() const { return db_ != nullptr; }

    const std::filesystem::path& Path() const { return path_; }

protected:
    void BeginBatch() override;
    bool EndBatch(bool commit) override;

private:
    enum Statement { kGetInt, kGetFloat, kGetString, kHasKey, kSetInt, kSetFloat, kSetString, kDelete, kDeleteAll, kCount };
    class Step;
    // How a try at committing writes went.
    enum class Outcome { Committed, Later, Refused };
    using Clock = std::chrono::steady_clock;

    SqlitePrefsStore(sqlite3* db, std::filesystem::path path, const SqlitePrefsOptions& options);
    static OpenResult OpenWithin(const std::filesystem::path& path, const SqlitePrefsOptions& options,
                                 std::chrono::milliseconds wait);
    bool Find(Step& step, std::string_view key) const;  // binds the key; true on a row
    // What the writes in memory say of a key (null: ask the file).
    const detail::PendingWrites::Write* Held(std::string_view key) const;
    const detail::PrefsValue* Value(std::string_view key) const;  // from memory only
    void Put(std::string_view key, std::optional<detail::PrefsValue> value);
    // One transaction of every pending write.
    Outcome Commit(std::string& message);
    Outcome CommitOnce(std::string& message);
    // A try now, if the last one was long enough ago; `fresh`: the writes were just added to none
    // kept, so a refusal is theirs alone.
    void TryPending(bool fresh);
    // The writes stay for a later try, said once until they are stored.
    void Kept(const std::string& message);
    bool Reopen();
    void CloseConnection();

    sqlite3* db_;
    std::filesystem::path path_;
    SqlitePrefsOptions options_;
    sqlite3_stmt* statements_[kCount] = {};
    bool readOnly_ = false;
    detail::PrefsRows rows_;          // the file's rows while it is not open
    detail::PendingWrites batch_;     // the open batch's writes
    detail::PendingWrites pending_;   // writes not committed yet
    std::optional<Clock::time_point> nextTry_;  // set while writes wait for their next try
    bool keptLogged_ = false;
    int lastCode_ = 0;  // SQLite's answer to the last failed try
};

// The program's store at `path`. A file that is not a usable store is renamed aside (never
// deleted) to "<name>.corrupt-<UTC time>", and a fresh store started with every row that could
// still be read from it. A read-only file shows what it holds and keeps this run's writes in
// memory; one that cannot be opened now (a full disk) shows what it holds and opens later. A
// file that cannot be made at all gives the memory store for this run. Each logs an error.
std::unique_ptr<PrefsStore> OpenPrefsStore(const std::filesystem::path& path, const SqlitePrefsOptions& options = {});

}  // namespace engine
