#include "engine/storage/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/MemoryPrefsStore.h"
#include "engine/storage/detail/PrefsFileReader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

const LogArea kLog("Prefs: ");

// Column names are quoted: "key", "int", "real" and "text" are SQL words.
constexpr const char* kSchema = R"(CREATE TABLE IF NOT EXISTS prefs (
    "key" TEXT PRIMARY KEY NOT NULL,
    "type" TEXT NOT NULL CHECK ("type" IN ('int', 'float', 'string')),
    "int" INTEGER,
    "real" REAL,
    "text" TEXT
) WITHOUT ROWID)";

// In the order of SqlitePrefsStore::Statement.
constexpr const char* kStatements[] = {
    R"(SELECT "int" FROM prefs WHERE "key" = ?1 AND "type" = 'int')",
    R"(SELECT "real" FROM prefs WHERE "key" = ?1 AND "type" = 'float')",
    R"(SELECT "text" FROM prefs WHERE "key" = ?1 AND "type" = 'string')",
    R"(SELECT 1 FROM prefs WHERE "key" = ?1)",
    R"(INSERT OR REPLACE INTO prefs ("key", "type", "int", "real", "text") VALUES (?1, 'int', ?2, NULL, NULL))",
    R"(INSERT OR REPLACE INTO prefs ("key", "type", "int", "real", "text") VALUES (?1, 'float', NULL, ?2, NULL))",
    R"(INSERT OR REPLACE INTO prefs ("key", "type", "int", "real", "text") VALUES (?1, 'string', NULL, NULL, ?2))",
    R"(DELETE FROM prefs WHERE "key" = ?1)",
    R"(DELETE FROM prefs)",
};

// Why a file could not be used, by SQLite's answer.
SqlitePrefsStore::OpenFailure Classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return SqlitePrefsStore::OpenFailure::NotAStore;
    case SQLITE_READONLY: return SqlitePrefsStore::OpenFailure::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL: return SqlitePrefsStore::OpenFailure::NotNow;
    default: return SqlitePrefsStore::OpenFailure::Unavailable;
    }
}

// A write refused for a reason that passes: another connection's lock, a full disk, an I/O
// error, a volume made read-only under us. Anything else is the file refusing it for good.
bool Passing(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL: return true;
    default: return false;
    }
}

// Runs one statement to its end; `first` gets the first row's first column.
int Query(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    bool gotRow = false;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && !gotRow) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            *first = text ? text : "";
        }
        gotRow = true;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string UtcStamp(WallClock::TimePoint now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += std::string(suffix);
    return out;
}

constexpr const char* kCompanions[] = {"-wal", "-shm"};

bool Taken(const fs::path& target) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) return true;
    for (const char* suffix : kCompanions)
        if (fs::exists(fs::symlink_status(WithSuffix(target, suffix), ec))) return true;
    return false;
}

// Renames the file (and its WAL companions, which belong to it: a stale WAL would be replayed into
// the fresh store) to a name no earlier set-aside holds.
std::optional<fs::path> SetAside(const fs::path& path, std::error_code& ec) {
    const std::string base = ".corrupt-" + UtcStamp(WallClock::NowUtc());
    fs::path target = WithSuffix(path, base);
    for (int n = 2; Taken(target); ++n) target = WithSuffix(path, base + "-" + std::to_string(n));
    fs::rename(path, target, ec);
    if (ec) return std::nullopt;
    for (const char* suffix : kCompanions) {
        const fs::path from = WithSuffix(path, suffix);
        std::error_code companionEc;
        if (!fs::exists(fs::symlink_status(from, companionEc))) continue;
        fs::rename(from, WithSuffix(target, suffix), companionEc);
        if (companionEc) kLog.Error("could not move " + from.string() + " aside: " + companionEc.message());
    }
    return target;
}

constexpr const char* kSelectRows[] = {
    // A table without its primary key may hold a key more than once: the last written wins.
    R"(SELECT "key", "type", "int", "real", "text" FROM prefs ORDER BY rowid)",
    R"(SELECT "key", "type", "int", "real", "text" FROM prefs)",
};

// The write-ahead log is folded back into the file at this many pages, and cut back to this size
// after, so it never grows to fill a small disk.
constexpr int kCheckpointPages = 256;
constexpr int64_t kJournalBytes = 1024 * 1024;
// Opening at start may wait longer for another program than a write in a frame may.
constexpr std::chrono::milliseconds kOpenWait{1000};
constexpr size_t kKeysLogged = 10;
constexpr int kSalvageWaitMs = 100;

std::string Keys(const detail::PendingWrites& writes) {
    std::string out;
    for (const std::string& key : writes.Keys(kKeysLogged)) out += (out.empty() ? "" : ", ") + PrefsStore::Printable(key);
    if (writes.DeletesAll()) out += std::string(out.empty() ? "" : ", ") + "(every key deleted)";
    if (writes.Entries().size() > kKeysLogged) out += " and " + std::to_string(writes.Entries().size() - kKeysLogged) + " more";
    return out;
}

// A file: URI of the path, so it can be opened with URI parameters.
std::string FileUri(const fs::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : fs::absolute(path).string()) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
            c == '-' || c == '_' || c == '~') {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

bool NonEmptyFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec;
}

bool Writable(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

// The rows SQLite itself reads from the file, until it meets damage.
void ReadRowsWithSqlite(const fs::path& path, detail::PrefsRows& rows) {
    // SQLite deletes a WAL it finds beside an empty file, even reading: the pages alone tell.
    if (!NonEmptyFile(path)) return;
    // A read-only volume holds no lock files: without a WAL to replay, the file is read as it is.
    std::vector<std::string> uris = {FileUri(path) + "?mode=ro"};
    if (!NonEmptyFile(WithSuffix(path, "-wal"))) uris.push_back(FileUri(path) + "?immutable=1");
    for (const std::string& uri : uris) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(db);
            continue;
        }
        sqlite3_busy_timeout(db, kSalvageWaitMs);
        bool read = false;
        for (const char* sql : kSelectRows) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
                sqlite3_finalize(stmt);
                continue;
            }
            int rc = SQLITE_OK;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                const auto* key = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
                std::string name(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
                const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                const std::string_view type = typeText ? typeText : "";
                if (type == "int") {
                    rows.insert_or_assign(std::move(name), static_cast<int32_t>(std::clamp<int64_t>(
                                                               sqlite3_column_int64(stmt, 2),
                                                               std::numeric_limits<int32_t>::min(),
                                                               std::numeric_limits<int32_t>::max())));
                } else if (type == "float") {
                    rows.insert_or_assign(std::move(name), sqlite3_column_type(stmt, 3) == SQLITE_NULL
                                                               ? std::numeric_limits<float>::quiet_NaN()
                                                               : static_cast<float>(sqlite3_column_double(stmt, 3)));
                } else if (type == "string") {
                    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 4));
                    rows.insert_or_assign(std::move(name),
                                          std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 4))));
                }
            }
            read = rc == SQLITE_DONE || !rows.empty();
            sqlite3_finalize(stmt);
            break;
        }
        sqlite3_close(db);
        if (read) return;
    }
}

}  // namespace

// Binds, steps, and always leaves the statement reset with its bindings cleared.
class SqlitePrefsStore::Step {
public:
    explicit Step(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Step() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    Step& Text(int index, std::string_view value) {
        // Never a null pointer: that would bind SQL NULL instead of an empty text.
        const char* data = value.data() ? value.data() : "";
        if (rc_ == SQLITE_OK) rc_ = sqlite3_bind_text64(stmt_, index, data, value.size(), SQLITE_STATIC, SQLITE_UTF8);
        return *this;
    }
    Step& Int(int index, int64_t value) {
        if (rc_ == SQLITE_OK) rc_ = sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    Step& Real(int index, double value) {
        if (rc_ == SQLITE_OK) rc_ = sqlite3_bind_double(stmt_, index, value);
        return *this;
    }
    int Run() {
        if (rc_ == SQLITE_OK) rc_ = sqlite3_step(stmt_);
        return rc_;
    }
    sqlite3_stmt* Get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
    int rc_ = SQLITE_OK;
};

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, fs::path path, const SqlitePrefsOptions& options)
    : db_(db), path_(std::move(path)), options_(options) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    // Closing is the last chance for what is kept: it may wait, as no frame is drawn any more.
    const auto deadline = Clock::now() + options_.closeTimeout;
    std::string message = "the file could not be opened";
    while (!pending_.Empty() && !readOnly_) {
        if (db_ || Reopen()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            sqlite3_busy_timeout(db_, static_cast<int>(std::max<int64_t>(left.count(), 1)));
            if (Commit(message) != Outcome::Later) break;
        }
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!pending_.Empty()) {
        if (readOnly_)
            kLog.Error(path_.string() + " is read-only; " + std::to_string(pending_.Count()) +
                       " writes of this run are not kept: " + Keys(pending_));
        else
            kLog.Error("could not store " + std::to_string(pending_.Count()) + " writes in " + path_.string() +
                       " before closing (" + message + "); lost: " + Keys(pending_));
    } else if (keptLogged_) {
        kLog.Info("the writes kept for later are stored in " + path_.string());
    }
    CloseConnection();
}

void SqlitePrefsStore::CloseConnection() {
    for (sqlite3_stmt*& stmt : statements_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    // The last connection to close checkpoints the WAL and removes it with the "-shm" file.
    sqlite3_close(db_);
    db_ = nullptr;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::Open(const fs::path& path, const SqlitePrefsOptions& options) {
    return OpenWithin(path, options, std::max(options.busyTimeout, kOpenWait));
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::OpenWithin(const fs::path& path, const SqlitePrefsOptions& options,
                                                          std::chrono::milliseconds wait) {
    OpenResult result;
    const auto fail = [&result](OpenFailure failure, std::string message) {
        result.store.reset();
        result.failure = failure;
        result.message = std::move(message);
        return std::move(result);
    };

    std::error_code ec;
    const bool existed = fs::exists(fs::symlink_status(path, ec));
    // Root writes past permissions, but not to a read-only volume. Looked at first: a
    // read-only file is the player's, never set aside, whatever it holds.
    if (existed && (!Writable(path) || !Writable(path.parent_path().empty() ? fs::path(".") : path.parent_path())))
        return fail(OpenFailure::ReadOnly, "the file or its folder is read-only");
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec) {
        // SQLite deletes a WAL found beside an empty file; ours never leaves one there, so it may
        // hold the only copy of what was written.
        if (NonEmptyFile(WithSuffix(path, "-wal"))) return fail(OpenFailure::NotAStore, "an empty file beside a WAL");
        // A store is never empty once made: this is one cut off.
        return fail(OpenFailure::NotAStore, "an empty file");
    }

    sqlite3* db = nullptr;
    const int openRc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (openRc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(openRc);
        sqlite3_close(db);
        return fail(OpenFailure::Unavailable, std::move(message));
    }
    result.store.reset(new SqlitePrefsStore(db, path, options));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(wait.count()));
    // Until the file has passed its checks nothing may change it: a close would otherwise fold
    // in (and delete) the WAL of a file about to be set aside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(OpenFailure::ReadOnly, "the file is read-only");

    // A failure for a passing reason on a file made just now leaves no empty file behind.
    const auto failNow = [&](int rc, std::string message) {
        const OpenFailure failure = Classify(rc);
        if (failure == OpenFailure::NotNow && !existed) {
            result.store->CloseConnection();
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::error_code removeEc;
                const fs::path made = WithSuffix(path, suffix);
                if (fs::is_regular_file(made, removeEc) && fs::file_size(made, removeEc) == 0) fs::remove(made, removeEc);
            }
        }
        return fail(failure, std::move(message));
    };

    std::string answer;
    if (const int rc = Query(db, "PRAGMA integrity_check", &answer); rc != SQLITE_OK)
        return failNow(rc, sqlite3_errmsg(db));
    if (answer != "ok") return fail(OpenFailure::NotAStore, "failed its integrity check: " + answer);

    const auto prepare = [&] {
        for (int i = 0; i < kCount; ++i) {
            const int rc = sqlite3_prepare_v3(db, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT,
                                              &result.store->statements_[i], nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    };
    // A plain error is a "prefs" table of another shape: someone else's database.
    const auto failPrepare = [&](int rc) {
        if (rc != SQLITE_ERROR && Classify(rc) != OpenFailure::Unavailable) return failNow(rc, sqlite3_errmsg(db));
        return fail(rc == SQLITE_ERROR ? OpenFailure::NotAStore : Classify(rc),
                    std::string("holds no store of ours: ") + sqlite3_errmsg(db));
    };
    // A table already there is checked before anything is written.
    if (const int rc = Query(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &answer);
        rc != SQLITE_OK)
        return failNow(rc, sqlite3_errmsg(db));
    const bool hadTable = answer != "0";
    if (hadTable) {
        if (const int rc = prepare(); rc != SQLITE_OK) return failPrepare(rc);
        // Without it every write adds a row and reads find the oldest.
        if (const int rc = Query(db, R"(SELECT count(*) FROM pragma_table_info('prefs') WHERE name = 'key' AND pk = 1)",
                                 &answer);
            rc != SQLITE_OK)
            return failNow(rc, sqlite3_errmsg(db));
        if (answer != "1") return fail(OpenFailure::NotAStore, "its prefs table has no primary key");
    }

    if (const int rc = Query(db, "PRAGMA journal_mode=WAL", &answer); rc != SQLITE_OK)
        return failNow(rc, sqlite3_errmsg(db));
    if (answer != "wal") kLog.Warning(path.string() + " stays in journal mode " + answer + " (WAL not available)");
    const std::string limits = "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages) +
                               "; PRAGMA journal_size_limit=" + std::to_string(kJournalBytes);
    if (const int rc = sqlite3_exec(db, limits.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return failNow(rc, sqlite3_errmsg(db));
    if (const int rc = Query(db, kSchema); rc != SQLITE_OK) return failNow(rc, sqlite3_errmsg(db));
    if (!hadTable)
        if (const int rc = prepare(); rc != SQLITE_OK) return failPrepare(rc);

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db, static_cast<int>(options.busyTimeout.count()));
    return result;
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Detached(const fs::path& path, const SqlitePrefsOptions& options,
                                                             detail::PrefsRows rows, bool readOnly) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(nullptr, path, options));
    store->rows_ = std::move(rows);
    store->readOnly_ = readOnly;
    return store;
}

detail::PrefsRows SqlitePrefsStore::ReadEveryRow(const fs::path& path) {
    // Page by page first; what SQLite itself reads is the better word on each row it reaches.
    detail::PrefsRows rows = detail::PrefsFileReader::Read(path);
    ReadRowsWithSqlite(path, rows);
    return rows;
}

bool SqlitePrefsStore::Reopen() {
    OpenResult opened = OpenWithin(path_, options_, options_.busyTimeout);
    if (!opened.store) return false;
    // Its connection becomes ours.
    std::swap(db_, opened.store->db_);
    std::swap(statements_, opened.store->statements_);
    rows_.clear();
    kLog.Info("opened " + path_.string() + " now");
    return true;
}

// ---- Reads: the open batch, then the writes kept, then the file ----

const detail::PendingWrites::Write* SqlitePrefsStore::Held(std::string_view key) const {
    if (InBatch())
        if (const auto* write = batch_.Find(key)) return write;
    return pending_.Find(key);
}

const detail::PrefsValue* SqlitePrefsStore::Value(std::string_view key) const {
    if (const auto* write = Held(key)) return write->has_value() ? &**write : nullptr;
    const auto it = rows_.find(key);
    return it == rows_.end() ? nullptr : &it->second;
}

bool SqlitePrefsStore::Find(Step& step, std::string_view key) const {
    const int rc = step.Text(1, key).Run();
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        kLog.Error("could not read " + Printable(key) + " from " + path_.string() + ": " + sqlite3_errmsg(db_));
    return false;
}

int32_t SqlitePrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    if (!db_ || Held(key)) {
        const detail::PrefsValue* value = Value(key);
        const auto* number = value ? std::get_if<int32_t>(value) : nullptr;
        return number ? *number : defaultValue;
    }
    Step step(statements_[kGetInt]);
    if (!Find(step, key)) return defaultValue;
    // Only ints are written; a value edited in by hand beyond the range saturates.
    return static_cast<int32_t>(std::clamp<int64_t>(sqlite3_column_int64(step.Get(), 0),
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

float SqlitePrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    if (!db_ || Held(key)) {
        const detail::PrefsValue* value = Value(key);
        const auto* number = value ? std::get_if<float>(value) : nullptr;
        return number ? *number : defaultValue;
    }
    Step step(statements_[kGetFloat]);
    if (!Find(step, key)) return defaultValue;
    // SQLite stores a NaN as NULL.
    if (sqlite3_column_type(step.Get(), 0) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(step.Get(), 0));
}

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!db_ || Held(key)) {
        const detail::PrefsValue* value = Value(key);
        const auto* text = value ? std::get_if<std::string>(value) : nullptr;
        return text ? *text : std::string(defaultValue);
    }
    Step step(statements_[kGetString]);
    if (!Find(step, key)) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(step.Get(), 0));
    const int size = sqlite3_column_bytes(step.Get(), 0);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
    if (!db_ || Held(key)) return Value(key) != nullptr;
    Step step(statements_[kHasKey]);
    return Find(step, key);
}

// ---- Writes ----

void SqlitePrefsStore::Put(std::string_view key, std::optional<detail::PrefsValue> value) {
    detail::PendingWrites& into = InBatch() ? batch_ : pending_;
    const bool fresh = pending_.Empty();
    if (value)
        into.Set(key, std::move(*value));
    else
        into.Delete(key);
    if (!InBatch()) TryPending(fresh);
}

void SqlitePrefsStore::SetInt(std::string_view key, int32_t value) { Put(key, detail::PrefsValue{value}); }
void SqlitePrefsStore::SetFloat(std::string_view key, float value) { Put(key, detail::PrefsValue{value}); }
void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, detail::PrefsValue{std::string(value)});
}
void SqlitePrefsStore::DeleteKey(std::string_view key) { Put(key, std::nullopt); }

void SqlitePrefsStore::DeleteAll() {
    if (InBatch()) {
        batch_.DeleteAll();
        return;
    }
    const bool fresh = pending_.Empty();
    pending_.DeleteAll();
    TryPending(fresh);
}

SqlitePrefsStore::Outcome SqlitePrefsStore::CommitOnce(std::string& message) {
    int rc = Query(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && pending_.DeletesAll()) {
        Step step(statements_[kDeleteAll]);
        if ((rc = step.Run()) == SQLITE_DONE) rc = SQLITE_OK;
    }
    for (auto it = pending_.Entries().begin(); rc == SQLITE_OK && it != pending_.Entries().end(); ++it) {
        const auto& [key, write] = *it;
        int stepRc = SQLITE_OK;
        if (!write) {
            Step step(statements_[kDelete]);
            stepRc = step.Text(1, key).Run();
        } else if (const auto* i = std::get_if<int32_t>(&*write)) {
            Step step(statements_[kSetInt]);
            stepRc = step.Text(1, key).Int(2, *i).Run();
        } else if (const auto* f = std::get_if<float>(&*write)) {
            Step step(statements_[kSetFloat]);
            stepRc = step.Text(1, key).Real(2, *f).Run();
        } else {
            Step step(statements_[kSetString]);
            stepRc = step.Text(1, key).Text(2, std::get<std::string>(*write)).Run();
        }
        rc = stepRc == SQLITE_DONE ? SQLITE_OK : stepRc;
    }
    if (rc == SQLITE_OK) rc = Query(db_, "COMMIT");
    if (rc == SQLITE_OK) {
        pending_.Clear();
        return Outcome::Committed;
    }
    message = sqlite3_errmsg(db_);
    lastCode_ = rc;
    // A failed statement may already have ended the transaction; nothing of it may stand.
    if (sqlite3_get_autocommit(db_) == 0) Query(db_, "ROLLBACK");
    return Passing(rc) ? Outcome::Later : Outcome::Refused;
}

SqlitePrefsStore::Outcome SqlitePrefsStore::Commit(std::string& message) {
    const Outcome first = CommitOnce(message);
    const int code = lastCode_ & 0xff;
    if (first != Outcome::Later || (code != SQLITE_FULL && code != SQLITE_IOERR)) return first;
    // The disk is full: folding the log back into the file frees the log's space.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        return first;
    return CommitOnce(message);
}

void SqlitePrefsStore::Kept(const std::string& message) {
    nextTry_ = Clock::now() + options_.retryInterval;
    if (keptLogged_) return;
    keptLogged_ = true;
    kLog.Error("could not store " + std::to_string(pending_.Count()) + " writes in " + path_.string() + " now (" +
               message + "); they are kept and tried again: " + Keys(pending_));
}

void SqlitePrefsStore::TryPending(bool fresh) {
    if (pending_.Empty() || readOnly_ || InBatch()) return;
    if (nextTry_ && Clock::now() < *nextTry_) return;
    if (!db_ && !Reopen()) {
        Kept("the file cannot be opened yet");
        return;
    }
    // Kept for the log line: a commit clears them.
    const detail::PendingWrites tried = fresh ? pending_ : detail::PendingWrites();
    std::string message;
    switch (Commit(message)) {
    case Outcome::Committed:
        nextTry_.reset();
        if (keptLogged_) kLog.Info("the writes kept for later are stored in " + path_.string());
        keptLogged_ = false;
        return;
    case Outcome::Later:
        Kept(message);
        return;
    case Outcome::Refused:
        if (fresh) {
            // The file refuses this write itself, and will again: the old value stays.
            pending_.Clear();
            kLog.Error("could not write " + Keys(tried) + " in " + path_.string() + ": " + message +
                       "; the stored value is unchanged");
            return;
        }
        Kept(message);
        return;
    }
}

void SqlitePrefsStore::Retry() { TryPending(false); }

bool SqlitePrefsStore::Flush() {
    nextTry_.reset();
    TryPending(false);
    return pending_.Empty();
}

// ---- Batches: held in memory, committed in one transaction at the end ----

void SqlitePrefsStore::BeginBatch() {
    batch_.Clear();
    // Deferred: reads inside share one snapshot, and no write lock is taken before the end, so
    // a batch never holds another writer up.
    if (db_)
        if (const int rc = Query(db_, "BEGIN"); rc != SQLITE_OK)
            kLog.Warning("could not start a batch's snapshot in " + path_.string() + ": " + sqlite3_errmsg(db_));
}

bool SqlitePrefsStore::EndBatch(bool commit) {
    // The snapshot ends before anything is written.
    if (db_ && sqlite3_get_autocommit(db_) == 0) Query(db_, "COMMIT");
    if (!commit) {
        batch_.Clear();
        kLog.Error("a batch in " + path_.string() + " was abandoned; its writes are rolled back");
        return false;
    }
    if (batch_.Empty()) return true;
    const bool fresh = pending_.Empty();
    pending_.Apply(batch_);
    batch_.Clear();
    if (!fresh || !db_ || readOnly_) {
        TryPending(false);
        return true;
    }
    std::string message;
    switch (Commit(message)) {
    case Outcome::Committed: return true;
    case Outcome::Later: Kept(message); return true;
    case Outcome::Refused:
        pending_.Clear();
        kLog.Error("could not commit a batch in " + path_.string() + ": " + message + "; the batch is rolled back");
        return false;
    }
    return false;
}

std::unique_ptr<PrefsStore> OpenPrefsStore(const fs::path& path, const SqlitePrefsOptions& options) {
    auto opened = SqlitePrefsStore::Open(path, options);
    const std::string name = path.string();
    switch (opened.failure) {
    case SqlitePrefsStore::OpenFailure::None: return std::move(opened.store);
    case SqlitePrefsStore::OpenFailure::NotAStore: {
        detail::PrefsRows rows = SqlitePrefsStore::ReadEveryRow(path);
        const std::string carried = std::to_string(rows.size()) + " keys that could still be read";
        std::error_code ec;
        const auto aside = SetAside(path, ec);
        if (!aside) {
            // The player's file stays where it is, untouched; what it holds is shown.
            kLog.Error(name + " is not a usable store (" + opened.message + ") and could not be moved aside (" +
                       ec.message() + "); showing the " + carried + ", this run's progress is not kept");
            return SqlitePrefsStore::Detached(path, options, std::move(rows), true);
        }
        kLog.Error(name + " is not a usable store (" + opened.message + "); moved it to " + aside->string() +
                   " and started a fresh store with the " + carried);
        auto fresh = SqlitePrefsStore::Open(path, options);
        std::unique_ptr<SqlitePrefsStore> store =
            fresh.store ? std::move(fresh.store) : SqlitePrefsStore::Detached(path, options, {}, false);
        {
            PrefsStore::Batch batch(*store);
            for (const auto& [key, value] : rows) {
                if (const auto* i = std::get_if<int32_t>(&value)) store->SetInt(key, *i);
                if (const auto* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
                if (const auto* s = std::get_if<std::string>(&value)) store->SetString(key, *s);
            }
        }
        return store;
    }
    case SqlitePrefsStore::OpenFailure::ReadOnly: {
        detail::PrefsRows rows = SqlitePrefsStore::ReadEveryRow(path);
        kLog.Error(name + " cannot be written (" + opened.message + "); showing the " + std::to_string(rows.size()) +
                   " keys it holds, but this run's progress will not be kept");
        return SqlitePrefsStore::Detached(path, options, std::move(rows), true);
    }
    case SqlitePrefsStore::OpenFailure::NotNow: {
        detail::PrefsRows rows = SqlitePrefsStore::ReadEveryRow(path);
        kLog.Error("cannot open " + name + " now (" + opened.message + "); showing the " + std::to_string(rows.size()) +
                   " keys read from it, and this run's writes are kept until it opens");
        return SqlitePrefsStore::Detached(path, options, std::move(rows), false);
    }
    case SqlitePrefsStore::OpenFailure::Unavailable: break;
    }
    kLog.Error("cannot use " + name + " (" + opened.message +
               "); settings and progress are kept in memory for this run only");
    return std::make_unique<MemoryPrefsStore>();
}

}  // namespace engine
