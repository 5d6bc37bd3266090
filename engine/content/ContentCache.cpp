/*
 * Keeps downloaded bodies on disk, one file per address and version, and hands one back only if it
 * still checks out. Write puts a text header and the body into a temporary file and renames it
 * into place; Read loads the file and has Parse compare the header with what was asked for and the
 * body with its length and SHA-256 digest. A file that fails these checks is removed, so the next
 * Read is a plain miss. Format and Parse must change together, as must whatever both derive from
 * FileName.
 */
#include "engine/content/ContentCache.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

const LogArea kLog("Content cache: ");

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// The next line of `file` from `at`, without its newline; nothing when no newline follows.
std::optional<std::string_view> Line(std::string_view file, std::size_t& at) {
    const std::size_t end = file.find('\n', at);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = file.substr(at, end - at);
    // `at` moves on success alone, past the newline, so after the last header line it points at
    // the first byte of the body.
    at = end + 1;
    return line;
}

// Only the form Format writes: digits without a leading zero.
bool ReadNumber(std::string_view text, std::size_t& out) {
    // Twelve digits at most keeps the value far inside 64 bits. "0" and "120" pass; "007" and an
    // empty line do not.
    if (text.empty() || text.size() > 12 || (text.size() > 1 && text.front() == '0')) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Returning nullopt itself lets a caller report the reason and leave in one statement; `why` may
// be null.
std::nullopt_t Miss(std::string* why, const char* what) {
    if (why) *why = what;
    return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A signal may interrupt the call before anything is written, which is no failure. A short
        // write is not one either: the loop goes on with the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string ContentCache::HexDigest(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first, so 0x3f becomes "3f"; the 32 bytes of SHA-256
        // make 64 characters.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xf];
    }
    return hex;
}

std::string ContentCache::FileName(std::string_view address, int version) {
    std::string key(address);
    // The newline keeps the two parts apart: without it, address "a1" with version 2 and address
    // "a" with version 12 would share a file. Hashing also makes any address fit for a file name,
    // slashes included.
    key += '\n';
    key += std::to_string(version);
    return HexDigest(key);
}

std::filesystem::path ContentCache::PathOf(std::string_view address, int version) const {
    return folder_ / FileName(address, version);
}

// Five header lines, then the raw body: tag, address, version, body length in bytes, digest. The
// address must hold no newline, as Parse reads it back as a single line.
std::string ContentCache::Format(std::string_view address, int version, std::string_view body) {
    std::string file(kFormatTag);
    file += '\n';
    file += address;
    file += '\n';
    file += std::to_string(version);
    file += '\n';
    file += std::to_string(body.size());
    file += '\n';
    file += HexDigest(body);
    file += '\n';
    file += body;
    return file;
}

std::optional<std::string> ContentCache::Parse(std::string_view file, std::string_view address, int version,
                                               std::string* why) {
    std::size_t at = 0;
    const auto tag = Line(file, at);
    if (!tag || *tag != kFormatTag) return Miss(why, "not a cache file");
    const auto storedAddress = Line(file, at);
    if (!storedAddress || *storedAddress != address) return Miss(why, "kept for another address");
    const auto storedVersion = Line(file, at);
    if (!storedVersion || *storedVersion != std::to_string(version))
        return Miss(why, "kept for another version");
    const auto lengthLine = Line(file, at);
    std::size_t length = 0;
    if (!lengthLine || !ReadNumber(*lengthLine, length)) return Miss(why, "its length is unreadable");
    const auto digest = Line(file, at);
    if (!digest) return Miss(why, "its digest is missing");
    // Everything after the header counts as body, newlines included, so cut or added bytes show up
    // as a wrong length before any hashing is done.
    const std::string_view body = file.substr(at);
    if (body.size() != length) return Miss(why, "its body has the wrong length");
    if (*digest != HexDigest(body)) return Miss(why, "its body does not match its digest");
    return std::string(body);
}

std::optional<std::string> ContentCache::Read(std::string_view address, int version, std::size_t maxBytes) const {
    const std::filesystem::path path = PathOf(address, version);
    // With O_NOFOLLOW a symbolic link in the file's place makes the open fail instead of leading
    // elsewhere.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // Saved at once, since later calls may change errno. A missing file or folder is an
        // ordinary miss and is not logged.
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) kLog.Warning(path.string() + " cannot be read: " + ErrorText(error));
        return std::nullopt;
    }
    struct stat info {};
    std::string file;
    std::string why;
    // The header is small; a file far above the body cap is not worth reading.
    const std::size_t limit = maxBytes + 4096 + address.size();
    // Asked of the open descriptor, not the path, so the answer is about the very file that is
    // read below.
    bool readable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uintmax_t>(info.st_size) <= limit;
    if (readable) {
        file.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < file.size()) {
            const ssize_t n = ::read(fd, file.data() + got, file.size() - got);
            if (n < 0 && errno == EINTR) continue;
            // Zero means the end came before the size fstat gave; the count below then marks the
            // file unreadable.
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        readable = got == file.size();
        if (!readable) why = "it is shorter than it was";
    } else {
        why = "it is not a file of a size to keep";
    }
    ::close(fd);
    std::optional<std::string> body = readable ? Parse(file, address, version, &why) : std::nullopt;
    if (!body) {
        kLog.Warning("removing " + path.filename().string() + ": " + why);
        Remove(address, version);
    }
    return body;
}

bool ContentCache::Write(std::string_view address, int version, std::string_view body) const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        kLog.Warning("the folder " + folder_.string() + " cannot be made: " + ec.message());
        return false;
    }
    // Made in the cache folder itself so that the rename stays within one file system, where it
    // replaces an older file in one step and a reader sees either the old file or the new one.
    // mkstemp writes the chosen name back into this string.
    std::string temporary = (folder_ / ".incoming-XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        const int error = errno;
        kLog.Warning("cannot write into " + folder_.string() + ": " + ErrorText(error));
        return false;
    }
    // Synced before the rename, so that the final name is not given to a file whose bytes have yet
    // to reach the disk.
    const bool written = WriteAll(fd, Format(address, version, body)) && ::fsync(fd) == 0;
    // Kept before close can overwrite it; it has meaning only when `written` is false.
    const int error = errno;
    ::close(fd);
    const std::filesystem::path path = PathOf(address, version);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // The rename is tried only after a good write, so errno belongs to it in that case and the
        // saved error to the write otherwise.
        const int renameError = written ? errno : error;
        ::unlink(temporary.c_str());
        kLog.Warning("cannot keep " + path.filename().string() + ": " + ErrorText(renameError));
        return false;
    }
    return true;
}

// Errors are dropped: a file that is already gone is as good as removed.
void ContentCache::Remove(std::string_view address, int version) const {
    std::error_code ec;
    std::filesystem::remove(PathOf(address, version), ec);
}

}  // namespace engine
