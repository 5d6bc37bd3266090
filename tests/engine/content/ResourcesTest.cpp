/*
 * Checks which paths can be read as resources and which are refused, against a small folder made
 * by the fixture. The folder is found through an environment variable, or beside the program when
 * that is unset or empty. ReadText gives either a text or an error, and the tests look for the
 * part of the error that tells the reason. A readable file lies just outside the folder, so
 * refusing a path to it cannot be put down to a missing target.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Resources.h"
#include "tests/engine/platform/TempFolder.h"

using engine::Resources;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of the statement, so the content can be read right
    // afterwards.
    std::ofstream(path, std::ios::binary) << content;
}

// A resources folder of its own, beside a secret the paths must not reach.
class ResourcesTest : public testing::Test {
protected:
    // Members are built in the order of their declaration, so temp_ has to stand above env_: its
    // path is used here.
    ResourcesTest() : env_(Resources::kEnvVar, (temp_.Path() / "resources").string()) {
        WriteFile(temp_.Path() / "resources/GameConfiguration.json", "{\"MaxLives\": 5}\n");
        // The s suffix keeps the zero byte and what follows it, 11 bytes in all; as a C string the
        // text would end after 7.
        WriteFile(temp_.Path() / "resources/Chapters/1.json", "chapter\0one"s);
        WriteFile(temp_.Path() / "secret.txt", "outside");
    }

    TempFolder temp_;
    ScopedEnv env_;
};

TEST_F(ResourcesTest, ReadsAFileByItsPathInTheFolder) {
    EXPECT_EQ(Resources::Folder(), temp_.Path() / "resources");
    for (const auto& [path, text] : {std::pair{"GameConfiguration.json", "{\"MaxLives\": 5}\n"s},
                                     std::pair{"Chapters/1.json", "chapter\0one"s},
                                     std::pair{"./Chapters//1.json", "chapter\0one"s}}) {
        SCOPED_TRACE(path);
        const engine::ResourceText read = Resources::ReadText(path);
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(*read.text, text);
        EXPECT_EQ(read.error, "");
    }
}

struct RefusedCase {
    std::string path;
    const char* errorHas;
};

TEST_F(ResourcesTest, RefusesWithAClearError) {
    // One link is a file, the other a folder on the way to a file, so the links along a path have
    // to be resolved too. Dotted paths can be refused by their text alone; these two cannot.
    fs::create_symlink(temp_.Path() / "secret.txt", temp_.Path() / "resources/link.txt");
    fs::create_directory_symlink(temp_.Path(), temp_.Path() / "resources/up");
    // A system call would end the name at the zero byte and open GameConfiguration.json, so such a
    // path is refused. Chapters/.. leads back to the folder itself and is refused as well.
    const RefusedCase cases[] = {
        {"Missing.json", "not found"},
        {"Chapters/2.json", "not found"},
        {"Chapters", "is not a file"},
        {"", "empty"},
        {"../secret.txt", "leaves the resources folder"},
        {"Chapters/../../secret.txt", "leaves the resources folder"},
        {"Chapters/..", "leaves the resources folder"},
        {(temp_.Path() / "secret.txt").string(), "is absolute"},
        {"/etc/passwd", "is absolute"},
        {"link.txt", "leads out of the resources folder"},
        {"up/secret.txt", "leads out of the resources folder"},
        {"GameConfiguration.json\0.png"s, "NUL"},
        {"GameConfiguration.json/x", "cannot be read"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.path);
        const engine::ResourceText read = Resources::ReadText(c.path);
        EXPECT_FALSE(read);
        EXPECT_NE(read.error.find(c.errorHas), std::string::npos) << read.error;
    }
    // The path asked for is named in the error.
    EXPECT_NE(Resources::ReadText("Missing.json").error.find("\"Missing.json\""), std::string::npos);
}

TEST_F(ResourcesTest, AMissingFolderIsNamed) {
    ScopedEnv env(Resources::kEnvVar, (temp_.Path() / "nowhere").string());
    const engine::ResourceText read = Resources::ReadText("GameConfiguration.json");
    EXPECT_FALSE(read);
    EXPECT_NE(read.error.find((temp_.Path() / "nowhere").string()), std::string::npos) << read.error;
}

TEST_F(ResourcesTest, ALimitRefusesLargerFiles) {
    const std::string text = "{\"MaxLives\": 5}\n";  // 16 bytes
    // The limit is inclusive: 16 bytes pass at 16 and fail at 15.
    const engine::ResourceText fits = Resources::ReadText("GameConfiguration.json", text.size());
    ASSERT_TRUE(fits) << fits.error;
    EXPECT_EQ(*fits.text, text);
    const engine::ResourceText over = Resources::ReadText("GameConfiguration.json", text.size() - 1);
    EXPECT_FALSE(over);
    EXPECT_EQ(over.error, "Resource \"GameConfiguration.json\" is larger than 15 bytes");
    // Larger than one read of the file.
    WriteFile(temp_.Path() / "resources/big.txt", std::string(40000, 'x'));
    // The limit has to hold for the sum of the reads, not for each one.
    EXPECT_FALSE(Resources::ReadText("big.txt", 39999));
    EXPECT_TRUE(Resources::ReadText("big.txt", 40000));
}

TEST(ResourcesFolder, WithoutTheVariableTheFolderBesideTheProgram) {
    ScopedEnv env(Resources::kEnvVar, std::nullopt);
    // On Linux this link leads to the running program, so the expected folder does not depend on
    // the working directory.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(Resources::Folder(), program.parent_path() / "resources");
    // An empty value counts the same as an unset variable.
    ScopedEnv empty(Resources::kEnvVar, std::string());
    EXPECT_EQ(Resources::Folder(), program.parent_path() / "resources");
}

}  // namespace
