/*
 * Chooses the player's data folder and makes it on demand. Location tries its sources in order,
 * counting an empty variable as unset, and takes the override as the folder itself, with no app
 * folder added. Ensure walks the chosen path from the top and stops at the first level it cannot
 * make.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kAppFolder = "marrowick";

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    // getpwuid_r puts the strings in this buffer and entry only points to them, so the result is
    // copied into a path before the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }
}  // namespace

std::filesystem::path DataFolder::Location() {
    if (const char* dir = NonEmptyEnv(kEnvVar)) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
        return ec ? std::filesystem::path(dir) : absolute;
    }
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / kAppFolder;
    const std::filesystem::path home = HomeFolder();
    if (home.empty()) return {};
    return home / ".local" / "share" / kAppFolder;
}

std::optional<std::filesystem::path> DataFolder::Ensure() {
    const std::filesystem::path folder = Location();
    if (folder.empty()) {
        Log::Error("Data folder: no " + std::string(kEnvVar) + ", XDG_DATA_HOME or home folder to put it in");
        return std::nullopt;
    }
    // One level at a time, so every folder made here gets 0700 whatever the umask.
    std::filesystem::path partial;
    // Normalising first drops ".." steps: "/a/../b" yields "/" and "b", so "a" is not made. A
    // trailing slash gives an empty last part, which is skipped.
    for (const std::filesystem::path& part : folder.lexically_normal()) {
        partial /= part;
        if (part.empty() || part == "/") continue;
        if (mkdir(partial.c_str(), 0700) == 0) {
            // Runs only after this call made the folder, which leaves the mode of an existing one
            // untouched.
            chmod(partial.c_str(), 0700);
            continue;
        }
        // A folder already there is fine whatever mkdir said (EEXIST, or EROFS/EACCES on some systems).
        const int error = errno;
        struct stat info {};
        // stat follows links, so a link to a folder will do. It can also overwrite errno, which is
        // why the mkdir error was saved before it.
        if (stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        Log::Error("Data folder " + folder.string() + ": cannot make " + partial.string() + ": " +
                   (error == EEXIST ? std::string("it exists and is not a folder") : ErrorText(error)));
        return std::nullopt;
    }
    return folder;
}

}  // namespace engine
