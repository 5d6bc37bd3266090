/*
 * Turns a relative resource name into the bytes of a file, or into an error text. The name is
 * first checked as text, then joined to the canonical folder and resolved through its links, and
 * only a result still inside that folder is opened. The size is tested on the open file and again
 * as each piece is read. The folder is worked out anew on each call, so no state is kept between
 * calls.
 */
#include "engine/content/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace engine {

namespace {

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// The link names the running executable whatever the current directory is; that directory is used
// only when the link cannot be read.
std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !program.empty()) return program.parent_path();
    return std::filesystem::current_path(ec);
}

std::string Quoted(std::string_view path) {
    // Appended piece by piece: "\"" + std::string trips a false -Wrestrict in GCC 12.
    std::string quoted;
    quoted.reserve(path.size() + 2);
    quoted += '"';
    quoted += path;
    quoted += '"';
    return quoted;
}

// Compares whole path parts, so "/a/res2/x" is not inside "/a/res" although the text begins the
// same. Both paths must already be canonical, and the folder itself counts as inside.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end();
}

ResourceText Failure(std::string error) { return ResourceText{std::nullopt, std::move(error)}; }

std::string TooLarge(const std::string& shown, std::size_t maxBytes) {
    return "Resource " + shown + " is larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

std::filesystem::path Resources::Folder() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv(kEnvVar); dir && *dir) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
        return ec ? std::filesystem::path(dir) : absolute;
    }
    return ProgramFolder() / "resources";
}

ResourceText Resources::ReadText(std::string_view relativePath) {
    // No size can exceed this maximum, so neither limit test refuses anything.
    return ReadText(relativePath, std::numeric_limits<std::size_t>::max());
}

ResourceText Resources::ReadText(std::string_view relativePath, std::size_t maxBytes) {
    const std::string shown = Quoted(relativePath);
    if (relativePath.empty()) return Failure("Resource path is empty");
    // System calls end a path at the first NUL, so the file opened would not be the one named.
    if (relativePath.find('\0') != std::string_view::npos) return Failure("Resource path " + shown + " holds a NUL byte");
    const std::filesystem::path relative(relativePath);
    if (relative.is_absolute() || relative.has_root_path())
        return Failure("Resource path " + shown + " is absolute; resources are named relative to their folder");
    // Only a whole ".." part is refused: "a..b" passes, while "a/../b" does not, even though it
    // would stay inside.
    for (const std::filesystem::path& part : relative)
        if (part == "..") return Failure("Resource path " + shown + " leaves the resources folder");

    const std::filesystem::path folder = Folder();
    std::error_code ec;
    // This needs the folder to exist, so a missing folder gets its own message instead of looking
    // like a missing resource.
    const std::filesystem::path realFolder = std::filesystem::canonical(folder, ec);
    if (ec) return Failure("Resources folder " + folder.string() + " cannot be used: " + ec.message());
    const std::filesystem::path path = realFolder / relative;
    const std::filesystem::path realPath = std::filesystem::canonical(path, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory)
            return Failure("Resource " + shown + " not found (looked for " + path.string() + ")");
        return Failure("Resource " + shown + " cannot be read: " + ec.message());
    }
    if (!IsInside(realPath, realFolder)) return Failure("Resource path " + shown + " leads out of the resources folder");

    const int fd = open(realPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because later calls may overwrite errno.
        const int error = errno;
        return Failure("Resource " + shown + " cannot be read: " + ErrorText(error));
    }
    struct stat info {};
    // Asks the open descriptor, so the answer is about the very file that will be read. A
    // directory can be opened read-only and is turned away here.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Failure("Resource " + shown + " is not a file");
    }
    if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
        close(fd);
        return Failure(TooLarge(shown, maxBytes));
    }
    std::string text;
    std::array<char, 16384> buffer{};
    for (;;) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            close(fd);
            return Failure("Resource " + shown + " cannot be read: " + ErrorText(error));
        }
        if (n == 0) break;
        // The file may have grown since it was measured.
        if (static_cast<size_t>(n) > maxBytes - text.size()) {
            close(fd);
            return Failure(TooLarge(shown, maxBytes));
        }
        // Appended only after the test, so the text never exceeds maxBytes and the subtraction
        // cannot wrap. With a limit of 20000 and 16384 bytes held, at most 3616 more are accepted.
        text.append(buffer.data(), static_cast<size_t>(n));
    }
    close(fd);
    // An empty file succeeds with an empty text, which differs from having none.
    return ResourceText{std::move(text), {}};
}

}  // namespace engine
