/*
 * Checks how downloaded bodies are kept on disk: under which name, in what layout, and when a kept
 * file may be used again. The layout is tried first on strings in memory, through Format and
 * Parse, then on a temporary folder through Write and Read. Address and version together are the
 * key, so a lookup has to bring the same pair that the file was written with. A file that fails a
 * check counts as a miss, and Read also deletes it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentCache.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestRig.h"

using engine::ContentCache;
using testing_support::TempFolder;
using testing_support::TestRig;

namespace {

const std::string kAddress = "https://store.example/b41/chapter6";

}  // namespace

TEST(ContentCacheTest, FilesAreNamedByDigestNeverByTheAddress) {
    // The slashes and dots of this address would climb out of the folder if they reached the file
    // name; 64 lower-case hex digits cannot.
    const std::string name = ContentCache::FileName("https://x/../../etc/passwd", 5);
    EXPECT_EQ(name.size(), 64u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(ContentCache::FileName(kAddress, 5), ContentCache::FileName(kAddress, 6));
    EXPECT_NE(ContentCache::FileName(kAddress, 5), ContentCache::FileName(kAddress + "7", 5));
}

// Each damage of a kept file is a miss, never a wrong body.
TEST(ContentCacheTest, OnlyAWholeFileOfTheSameAddressAndVersionReadsBack) {
    const std::string body = "{\"chapter6\": {}}\nsecond line";
    const std::string file = ContentCache::Format(kAddress, 5, body);
    EXPECT_EQ(ContentCache::Parse(file, kAddress, 5), body);
    // An empty body is a hit that gives an empty string, not the nullopt of a miss.
    EXPECT_EQ(ContentCache::Parse(ContentCache::Format(kAddress, 5, ""), kAddress, 5), "");

    std::string flipped = file;
    // Turns the final e into E: the length stays right, so the digest has to catch it.
    flipped.back() ^= 0x20;
    std::string longer = file + "x";
    // The same empty body with its length written "00": read back it would not be the file.
    const std::string padded = std::string(ContentCache::kFormatTag) + "\n" + kAddress + "\n5\n00\n" +
                               ContentCache::HexDigest("") + "\n";
    // The reasons show the order of the checks. A cut body would fail its digest too, yet the
    // length is reported, so the length is compared first. With the tag line alone, the missing
    // address counts as a different one.
    const struct {
        const char* what;
        std::string file;
        std::string address;
        int version;
        std::string why;
    } cases[] = {
        {"another address", file, kAddress + "7", 5, "kept for another address"},
        {"another version", file, kAddress, 6, "kept for another version"},
        {"a flipped byte", flipped, kAddress, 5, "its body does not match its digest"},
        {"cut short", file.substr(0, file.size() - 3), kAddress, 5, "its body has the wrong length"},
        {"grown", longer, kAddress, 5, "its body has the wrong length"},
        {"a length not as written", padded, kAddress, 5, "its length is unreadable"},
        {"no header", body, kAddress, 5, "not a cache file"},
        {"empty", "", kAddress, 5, "not a cache file"},
        {"header only", file.substr(0, file.find('\n') + 1), kAddress, 5, "kept for another address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_EQ(ContentCache::Parse(c.file, c.address, c.version, &why), std::nullopt);
        EXPECT_EQ(why, c.why);
    }
}

TEST(ContentCacheTest, WrittenFilesReadBackAndDamagedOnesAreRemoved) {
    TestRig rig;
    TempFolder temp;
    const ContentCache cache(temp.Path() / "content-cache");
    EXPECT_EQ(cache.Read(kAddress, 5, 1000), std::nullopt);
    ASSERT_TRUE(cache.Write(kAddress, 5, "body"));
    EXPECT_EQ(cache.Read(kAddress, 5, 1000), "body");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache.Folder()), {}), 1);

    // The stream is a temporary, closed at the end of the statement, so the extra byte is on disk
    // before Read.
    std::ofstream(cache.PathOf(kAddress, 5), std::ios::binary | std::ios::app) << "!";
    EXPECT_EQ(cache.Read(kAddress, 5, 1000), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(cache.PathOf(kAddress, 5)));
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "Content cache: removing"), 1);

    // A folder that cannot be made: a warning, and the caller goes on without a copy.
    std::ofstream(temp.Path() / "blocked") << "a file where the folder should be";
    const ContentCache blocked(temp.Path() / "blocked");
    EXPECT_FALSE(blocked.Write(kAddress, 5, "body"));
    EXPECT_EQ(blocked.Read(kAddress, 5, 1000), std::nullopt);
    // The count covers the whole test: one line for the removed file and one for the failed write.
    // Reading where nothing was kept logs nothing.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "Content cache: "), 2);
}
