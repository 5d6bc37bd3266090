#pragma once
// A key-value store for a benchmark: in memory, or SQLite in a temporary folder of its own that
// is removed with it. Either may be made the process's store for the benchmark's life.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/MemoryPrefsStore.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SqlitePrefsStore.h"

namespace bench_support {

enum class StoreKind { Memory, Sqlite };

inline const char* NameOf(StoreKind kind) { return kind == StoreKind::Memory ? "memory" : "sqlite"; }

class BenchStore {
public:
    explicit BenchStore(StoreKind kind) {
        if (kind == StoreKind::Memory) {
            owned_ = std::make_unique<engine::MemoryPrefsStore>();
        } else {
            std::string pattern = (std::filesystem::temp_directory_path() / "marrowick-bench-XXXXXX").string();
            if (mkdtemp(pattern.data())) {
                folder_ = pattern;
                owned_ = std::move(engine::SqlitePrefsStore::Open(folder_ / "prefs.sqlite3").store);
            }
        }
        store_ = owned_.get();
    }
    ~BenchStore() {
        // The file closes before its folder goes.
        if (installed_) engine::PrefsStore::Install(nullptr);
        owned_.reset();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    // Null when the store did not open.
    engine::PrefsStore* Get() const { return store_; }
    // Makes it PrefsStore::Current() until this goes.
    void Install() {
        if (!owned_) return;
        engine::PrefsStore::Install(std::move(owned_));
        installed_ = true;
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::PrefsStore> owned_;
    engine::PrefsStore* store_ = nullptr;
    bool installed_ = false;
};

}  // namespace bench_support
