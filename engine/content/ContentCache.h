#pragma once
// `engine::ContentCache`: versioned downloads kept on disk, so a bundle fetched once is served
// again with no network. Nothing from outside becomes a path: a file is named by the hex SHA-256
// of the address, a newline and the version. It holds a header (format tag, address, version,
// body length, SHA-256 of the body) and then the body; it is written to a temporary file of the
// folder, flushed and renamed, so a reader never sees half a file.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ContentCache {
public:
    static constexpr std::string_view kFormatTag = "marrowick-content-cache 1";

    explicit ContentCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& Folder() const { return folder_; }

    // The kept body, or nothing. A file that is damaged or belongs to another address or version
    // is removed with a warning and counts as a miss. Files above maxBytes are not read.
    std::optional<std::string> Read(std::string_view address, int version, std::size_t maxBytes) const;
    // Keeps the body; false, with a warning, when it could not be written.
    bool Write(std::string_view address, int version, std::string_view body) const;
    // Drops the entry (a body that no longer passes the game's checks).
    void Remove(std::string_view address, int version) const;

    std::filesystem::path PathOf(std::string_view address, int version) const;

    static std::string FileName(std::string_view address, int version);
    static std::string HexDigest(std::string_view bytes);
    // The file's bytes made and read back; Parse gives the body when header and digest match, or
    // says why not.
    static std::string Format(std::string_view address, int version, std::string_view body);
    static std::optional<std::string> Parse(std::string_view file, std::string_view address, int version,
                                            std::string* why = nullptr);

private:
    std::filesystem::path folder_;
};

}  // namespace engine
