#pragma once
// Reads the rows of a store's file without SQLite's help: every table page of the file, each in
// its newest committed copy from the write-ahead log, decoded by hand. It reads what SQLite will
// not open: a file with a damaged page (every other page still gives its rows) and a file on a
// volume where SQLite cannot make its lock files (read-only, or full).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine::detail {

using PrefsValue = std::variant<int32_t, float, std::string>;
using PrefsRows = std::map<std::string, PrefsValue, std::less<>>;

class PrefsFileReader {
public:
    // Files larger than this are read only this far: a store of ours is far smaller.
    static constexpr std::uintmax_t kMaxBytes = 256u * 1024 * 1024;

    // Every row of the "prefs" table found in the file and its WAL. A key met on more than one
    // page (a table without its primary key) keeps the value written last.
    static PrefsRows Read(const std::filesystem::path& path);
    // The same for the bytes of a file and its WAL, for tests and fuzzing.
    static PrefsRows ReadBytes(const std::string& file, const std::string& wal);
};

}  // namespace engine::detail
