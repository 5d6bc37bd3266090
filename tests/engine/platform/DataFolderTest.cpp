/*
 * Checks where the data folder is looked for and how it is created. The location comes from
 * environment variables, which belong to the whole process, so each test sets them through objects
 * in its own scope and points them into a temporary folder. The later tests call Ensure and look
 * at the folder's mode on disk, or at the error line when a file blocks the path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/DataFolder.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestRig.h"

using engine::DataFolder;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

// Gives 0 when the path can't be read, which fails a comparison with a real mode. The mask drops
// the file type bits that stat returns along with the permissions.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

struct LocationCase {
    const char* name;
    // No value means the variable is unset, an empty string that it is set to nothing; the last
    // case needs the difference.
    std::optional<std::string> dataDir;  // relative to the temporary folder
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;  // relative to the temporary folder
};

const LocationCase kLocationCases[] = {
    {"own_variable_first", "data", "xdg", "home", "data"},
    {"then_xdg", std::nullopt, "xdg", "home", "xdg/marrowick"},
    {"then_home", std::nullopt, std::nullopt, "home", "home/.local/share/marrowick"},
    {"empty_variables_count_as_unset", "", "", "home", "home/.local/share/marrowick"},
};

TEST(DataFolder, LocationTakesTheFirstVariableThatIsSet) {
    TempFolder temp;
    ASSERT_TRUE(temp.Ok());
    const auto under = [&](const std::optional<std::string>& part) -> std::optional<std::string> {
        // An empty part has to stay empty: joined to the temporary folder it would become a usable
        // path.
        if (!part) return std::nullopt;
        return part->empty() ? std::string() : (temp.Path() / *part).string();
    };
    for (const LocationCase& c : kLocationCases) {
        SCOPED_TRACE(c.name);
        // All three variables are set or cleared in each case, so values from the machine running
        // the test can't decide the result.
        ScopedEnv data(DataFolder::kEnvVar, under(c.dataDir));
        ScopedEnv xdg("XDG_DATA_HOME", under(c.xdgDataHome));
        ScopedEnv home("HOME", under(c.home));
        EXPECT_EQ(DataFolder::Location(), temp.Path() / c.expected);
    }
}

TEST(DataFolder, ARelativeXdgDataHomeIsIgnored) {
    TempFolder temp;
    ScopedEnv data(DataFolder::kEnvVar, std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", std::string("relative/share"));
    ScopedEnv home("HOME", temp.Path().string());
    EXPECT_EQ(DataFolder::Location(), temp.Path() / ".local/share/marrowick");
}

TEST(DataFolder, EnsureMakesEveryMissingFolderPrivateWhateverTheUmask) {
    TempFolder temp;
    ScopedEnv data(DataFolder::kEnvVar, (temp.Path() / "a/b/data").string());
    // This mask strips every permission bit from new folders, so a mode passed at creation isn't
    // enough: each one has to be given 0700 explicitly.
    const mode_t oldMask = umask(0777);
    const std::optional<fs::path> folder = DataFolder::Ensure();
    // Restored before the assertions, since a failed ASSERT leaves the test at once and the mask
    // holds for the whole process.
    umask(oldMask);
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, temp.Path() / "a/b/data");
    EXPECT_TRUE(fs::is_directory(*folder));
    for (const char* part : {"a", "a/b", "a/b/data"}) EXPECT_EQ(ModeOf(temp.Path() / part), 0700u) << part;
}

TEST(DataFolder, AnExistingFolderKeepsItsMode) {
    TempFolder temp;
    const fs::path dir = temp.Path() / "shared";
    fs::create_directory(dir);
    // Set separately because the mode given by create_directory depends on the umask.
    fs::permissions(dir, fs::perms(0755));
    ScopedEnv data(DataFolder::kEnvVar, dir.string());
    ASSERT_EQ(DataFolder::Ensure(), dir);
    EXPECT_EQ(ModeOf(dir), 0755u);
    // And again: a second call finds it.
    EXPECT_EQ(DataFolder::Ensure(), dir);
}

TEST(DataFolder, AFileInTheWayGivesNothingAndAnErrorLine) {
    testing_support::TestRig rig;
    TempFolder temp;
    std::ofstream(temp.Path() / "taken") << "not a folder";
    // The file stands first in place of the folder itself, then in place of its parent.
    for (const char* path : {"taken", "taken/data"}) {
        SCOPED_TRACE(path);
        // Without this, the first path's error line would satisfy the check for the second.
        rig.ClearLogs();
        ScopedEnv data(DataFolder::kEnvVar, (temp.Path() / path).string());
        EXPECT_EQ(DataFolder::Ensure(), std::nullopt);
        EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "Data folder"));
    }
}

}  // namespace
