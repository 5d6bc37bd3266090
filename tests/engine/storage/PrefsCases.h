#pragma once
// The store tests' shared pieces: the table of keys and values every store must keep, a
// temporary folder per test, and a plain connection to a store's file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/storage/PrefsStore.h"

namespace prefs_cases {

using namespace std::string_literals;

using Value = std::variant<int32_t, float, std::string>;

struct Entry {
    std::string key;
    Value value;
};

// Keys that would break SQL built by hand, texts of any bytes, and the edges of each type.
inline const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"LivesCount", int32_t{5}},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"MusicVolume", 0.75f},
        {"float smallest", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float -inf", -std::numeric_limits<float>::infinity()},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"PlayerName", "Ada"s},
        {"key \"with\" quotes", "it's \"quoted\""s},
        {"it's", "'"s},
        {";", "a;b"s},
        {":", "x:y"s},
        {"'; DROP TABLE prefs; --", "'; DELETE FROM prefs; --"s},
        {"", "under the empty key"s},
        {"ключ ü 中文 🎈", "значение ✓"s},
        {"nul in value", "a\0b\0"s},
        {"nul", int32_t{1}},
        {"nul\0key"s, int32_t{2}},  // not the same key as "nul"
        {"empty value", ""s},
        {"bytes", "\xff\xfe\x80 not UTF-8"s},
    };
    return entries;
}

// Defaults no entry holds, so a read that falls back is seen.
inline constexpr int32_t kIntDefault = -77;
inline constexpr float kFloatDefault = 9.5f;
inline const std::string kStringDefault = "default";

inline void Set(engine::PrefsStore& store, const Entry& e) {
    if (const auto* i = std::get_if<int32_t>(&e.value)) store.SetInt(e.key, *i);
    if (const auto* f = std::get_if<float>(&e.value)) store.SetFloat(e.key, *f);
    if (const auto* s = std::get_if<std::string>(&e.value)) store.SetString(e.key, *s);
}

inline void SetAll(engine::PrefsStore& store) {
    for (const auto& e : Entries()) Set(store, e);
}

// The entry's own type reads its value; the other two read their defaults.
inline void ExpectHolds(const engine::PrefsStore& store, const Entry& e) {
    SCOPED_TRACE("key \"" + e.key + "\"");
    EXPECT_TRUE(store.HasKey(e.key));
    const auto* i = std::get_if<int32_t>(&e.value);
    const auto* f = std::get_if<float>(&e.value);
    const auto* s = std::get_if<std::string>(&e.value);
    EXPECT_EQ(store.GetInt(e.key, kIntDefault), i ? *i : kIntDefault);
    const float readFloat = store.GetFloat(e.key, kFloatDefault);
    if (f && std::isnan(*f))
        EXPECT_TRUE(std::isnan(readFloat));
    else
        EXPECT_EQ(readFloat, f ? *f : kFloatDefault);
    EXPECT_EQ(store.GetString(e.key, kStringDefault), s ? *s : kStringDefault);
    EXPECT_EQ(store.GetString(e.key), s ? *s : "");
}

inline void ExpectAbsent(const engine::PrefsStore& store, const std::string& key) {
    SCOPED_TRACE("key \"" + key + "\"");
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, kIntDefault), kIntDefault);
    EXPECT_EQ(store.GetFloat(key, kFloatDefault), kFloatDefault);
    EXPECT_EQ(store.GetString(key, kStringDefault), kStringDefault);
    EXPECT_EQ(store.GetString(key), "");
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "marrowick-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        // Tests take write permission away from folders; give it back so everything can go.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A small tmpfs of the test's own, mounted on a fresh folder and unmounted before the folder
// goes: a real file system whose space and write access the test controls. Mounting needs root;
// where it is refused, Mounted() is false and the test skips, saying why.
class ScratchDisk {
public:
    explicit ScratchDisk(const std::string& size) {
        mounted_ = ::mount("tmpfs", folder_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + size).c_str()) == 0;
        if (!mounted_) why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    }
    ~ScratchDisk() {
        if (mounted_) ::umount2(folder_.Path().c_str(), MNT_DETACH);
    }
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    std::filesystem::path operator/(const std::string& name) const { return folder_.Path() / name; }

    // Remounted read-only, which binds root too, or writable again.
    bool SetReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", folder_.Path().c_str(), "tmpfs", flags, nullptr) == 0;
    }
    // Takes every byte left into one file; Free gives them back.
    void Fill() {
        const int fd = ::open((*this / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(65536, 'f');
        for (size_t chunk = block.size(); chunk > 0; chunk /= 2)
            while (::write(fd, block.data(), chunk) == static_cast<ssize_t>(chunk)) {
            }
        ::close(fd);
    }
    void Free() { std::filesystem::remove(*this / "filler"); }

private:
    TempFolder folder_;
    bool mounted_ = false;
    std::string why_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A plain connection, as a maintainer or a second copy of the program would have.
class RawConnection {
public:
    explicit RawConnection(const std::filesystem::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
    ~RawConnection() { sqlite3_close(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    void Exec(const char* sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    // Every row, its columns joined by "|" (NULL as "NULL").
    std::vector<std::string> Rows(const char* sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                if (i) row += '|';
                row += text ? text : "NULL";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace prefs_cases
