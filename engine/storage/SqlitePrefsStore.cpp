#include "engine/storage/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/MemoryPrefsStore.h"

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

SqlitePrefsStore::OpenFailure Classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return SqlitePrefsStore::OpenFailure::NotAStore;
    default: return SqlitePrefsStore::OpenFailure::Unavailable;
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

// Keys are any bytes; a log line shows them readably and briefly.
std::string Printable(std::string_view key) {
    constexpr size_t kMax = 80;
    std::string out = "'";
    for (size_t i = 0; i < key.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (key.size() > kMax) out += "...";
    return out + "'";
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

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, fs::path path) : db_(db), path_(std::move(path)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
    // The last connection to close checkpoints the WAL and removes it with the "-shm" file.
    sqlite3_close(db_);
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::Open(const fs::path& path, const SqlitePrefsOptions& options) {
    OpenResult result;
    const auto fail = [&result](OpenFailure failure, std::string message) {
        result.store.reset();
        result.failure = failure;
        result.message = std::move(message);
        return std::move(result);
    };

    // SQLite deletes a WAL found beside an empty file; ours never leaves one there, so it may
    // hold the only copy of what was written.
    std::error_code ec;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec &&
        fs::is_regular_file(WithSuffix(path, "-wal"), ec) && fs::file_size(WithSuffix(path, "-wal"), ec) > 0 && !ec)
        return fail(OpenFailure::NotAStore, "an empty file beside a WAL");

    sqlite3* db = nullptr;
    const int openRc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (openRc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(openRc);
        sqlite3_close(db);
        return fail(Classify(openRc), std::move(message));
    }
    result.store.reset(new SqlitePrefsStore(db, path));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(options.busyTimeout.count()));
    // Until the file has passed its checks nothing may change it: a close would otherwise fold
    // in (and delete) the WAL of a file about to be set aside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(OpenFailure::Unavailable, "the file is read-only");

    std::string answer;
    if (const int rc = Query(db, "PRAGMA integrity_check", &answer); rc != SQLITE_OK)
        return fail(Classify(rc), sqlite3_errmsg(db));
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
        return fail(rc == SQLITE_ERROR ? OpenFailure::NotAStore : Classify(rc),
                    std::string("holds no store of ours: ") + sqlite3_errmsg(db));
    };
    // A table already there is checked before anything is written.
    if (const int rc = Query(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &answer);
        rc != SQLITE_OK)
        return fail(Classify(rc), sqlite3_errmsg(db));
    const bool hadTable = answer != "0";
    if (hadTable)
        if (const int rc = prepare(); rc != SQLITE_OK) return failPrepare(rc);

    if (const int rc = Query(db, "PRAGMA journal_mode=WAL", &answer); rc != SQLITE_OK)
        return fail(Classify(rc), sqlite3_errmsg(db));
    if (answer != "wal") kLog.Warning(path.string() + " stays in journal mode " + answer + " (WAL not available)");
    if (const int rc = Query(db, "PRAGMA synchronous=NORMAL"); rc != SQLITE_OK)
        return fail(Classify(rc), sqlite3_errmsg(db));
    if (const int rc = Query(db, kSchema); rc != SQLITE_OK) return fail(Classify(rc), sqlite3_errmsg(db));
    if (!hadTable)
        if (const int rc = prepare(); rc != SQLITE_OK) return failPrepare(rc);

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return result;
}

bool SqlitePrefsStore::Find(Step& step, std::string_view key) const {
    const int rc = step.Text(1, key).Run();
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        kLog.Error("could not read " + Printable(key) + " from " + path_.string() + ": " + sqlite3_errmsg(db_));
    return false;
}

int32_t SqlitePrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    Step step(statements_[kGetInt]);
    if (!Find(step, key)) return defaultValue;
    // Only ints are written; a value edited in by hand beyond the range saturates.
    return static_cast<int32_t>(std::clamp<int64_t>(sqlite3_column_int64(step.Get(), 0),
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

float SqlitePrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    Step step(statements_[kGetFloat]);
    if (!Find(step, key)) return defaultValue;
    // SQLite stores a NaN as NULL.
    if (sqlite3_column_type(step.Get(), 0) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(step.Get(), 0));
}

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Step step(statements_[kGetString]);
    if (!Find(step, key)) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(step.Get(), 0));
    const int size = sqlite3_column_bytes(step.Get(), 0);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
    Step step(statements_[kHasKey]);
    return Find(step, key);
}

void SqlitePrefsStore::Write(Step& step, std::string_view verb, std::optional<std::string_view> key) {
    // A failed batch is rolled back whole; a failed statement may already have ended its
    // transaction, so nothing more may run, or it would commit on its own.
    if (InBatch() && BatchFailed()) return;
    // Outside a batch the statement is its own transaction, so a failure leaves the old value.
    if (step.Run() == SQLITE_DONE) return;
    std::string what(verb);
    if (key) what.append(" ").append(Printable(*key));
    if (InBatch()) {
        FailBatch();
        batchErrorLogged_ = true;
        kLog.Error("could not " + what + " in " + path_.string() + ": " + sqlite3_errmsg(db_) +
                   "; the batch is rolled back");
        return;
    }
    kLog.Error("could not " + what + " in " + path_.string() + ": " + sqlite3_errmsg(db_) +
               "; the stored value is unchanged");
}

void SqlitePrefsStore::BeginBatch() {
    batchErrorLogged_ = false;
    // Deferred: the write lock is taken at the first write, so a batch of reads alone (one
    // snapshot for many of them) never holds another writer up.
    if (const int rc = Query(db_, "BEGIN"); rc != SQLITE_OK) {
        FailBatch();
        batchErrorLogged_ = true;
        kLog.Error("could not start a batch in " + path_.string() + ": " + sqlite3_errmsg(db_) +
                   "; its writes are dropped");
    }
}

bool SqlitePrefsStore::EndBatch(bool commit) {
    const bool open = sqlite3_get_autocommit(db_) == 0;
    if (commit && open) {
        if (Query(db_, "COMMIT") == SQLITE_OK) return true;
        kLog.Error("could not commit a batch in " + path_.string() + ": " + sqlite3_errmsg(db_) +
                   "; its writes are rolled back");
        batchErrorLogged_ = true;
    } else if (commit) {
        // The transaction ended under us: what it held is gone.
        kLog.Error("a batch in " + path_.string() + " lost its transaction; its writes are rolled back");
        return false;
    }
    if (sqlite3_get_autocommit(db_) == 0) Query(db_, "ROLLBACK");
    if (!batchErrorLogged_) kLog.Error("a batch in " + path_.string() + " was abandoned; its writes are rolled back");
    return false;
}

void SqlitePrefsStore::SetInt(std::string_view key, int32_t value) {
    Step step(statements_[kSetInt]);
    Write(step.Text(1, key).Int(2, value), "write", key);
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
    Step step(statements_[kSetFloat]);
    Write(step.Text(1, key).Real(2, value), "write", key);
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
    Step step(statements_[kSetString]);
    Write(step.Text(1, key).Text(2, value), "write", key);
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
    Step step(statements_[kDelete]);
    Write(step.Text(1, key), "delete", key);
}

void SqlitePrefsStore::DeleteAll() {
    Step step(statements_[kDeleteAll]);
    Write(step, "delete every key", std::nullopt);
}

std::unique_ptr<PrefsStore> OpenPrefsStore(const fs::path& path, const SqlitePrefsOptions& options) {
    auto opened = SqlitePrefsStore::Open(path, options);
    if (opened.failure == SqlitePrefsStore::OpenFailure::NotAStore) {
        std::error_code ec;
        if (const auto aside = SetAside(path, ec)) {
            kLog.Error(path.string() + " is not a usable store (" + opened.message + "); moved it to " +
                       aside->string() + " and started a fresh store");
            opened = SqlitePrefsStore::Open(path, options);
        } else {
            opened.message += "; it could not be moved aside (" + ec.message() + ") and is left as it is";
        }
    }
    if (opened.store) return std::move(opened.store);
    kLog.Error("cannot use " + path.string() + " (" + opened.message +
               "); settings and progress are kept in memory for this run only");
    return std::make_unique<MemoryPrefsStore>();
}

}  // namespace engine
