// Checks chapter content files as the game reads them: prints every fault and warning, and exits
// non-zero when a file would be rejected.
//
//   validate_content [--chapter N] FILE...
//
// The chapter number comes from a file named chapter<N>.json unless --chapter gives it. A file
// holding "RemoteChaptersData" is checked as the chapter-count file.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/DecimalText.h"
#include "game/board/ChapterContentLoader.h"

namespace {

using Vorrendal::ChapterContentLoader;

// The values rise with severity because main keeps the largest result over all files: one rejected
// file (1) and one unreadable file (2) make the run exit with 2.
constexpr int kPassed = 0;
constexpr int kRejected = 1;
constexpr int kUsage = 2;

int Usage() {
    std::cerr << "usage: validate_content [--chapter N] FILE...\n";
    return kUsage;
}

std::optional<int> ChapterFromName(const std::filesystem::path& file) {
    // Nine digits at most keep std::stoi in range, since 999999999 fits a 32-bit int. regex_match
    // needs the whole name to fit, so chapter12.json gives 12 while chapter12.json.bak gives
    // nothing.
    static const std::regex kName("chapter([0-9]{1,9})\\.json");
    std::smatch match;
    const std::string name = file.filename().string();
    if (!std::regex_match(name, match, kName)) return std::nullopt;
    return std::stoi(match[1].str());
}

// The file's bytes, at most one past the limit so an oversized file is refused unread.
std::optional<std::string> ReadLimited(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(ChapterContentLoader::kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case here, so
    // only badbit counts as a read error.
    if (in.bad()) return std::nullopt;
    // Cuts the zero padding down to the bytes really read; an empty file yields an empty string,
    // not nullopt.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// count is the full number found and lines may hold fewer of them: 25 found with 20 listed ends
// with "5 more, not listed". The comparison also keeps the unsigned subtraction from wrapping.
void Print(const std::string& file, const char* what, const std::vector<std::string>& lines, size_t count) {
    for (const std::string& line : lines) std::cout << file << ": " << what << ": " << line << "\n";
    if (count > lines.size()) std::cout << file << ": " << count - lines.size() << " more, not listed\n";
}

int CheckFile(const std::filesystem::path& file, std::optional<int> chapterNumber) {
    const std::string shown = file.string();
    const std::optional<std::string> text = ReadLimited(file);
    if (!text) {
        std::cout << shown << ": cannot be read\n";
        return kUsage;
    }
    // A number from --chapter wins over the file name. The parameter is a copy, so a number taken
    // from one name does not carry over to the next file.
    if (!chapterNumber) chapterNumber = ChapterFromName(file);
    // Reached without a number only, so chapter3.json is checked as a chapter even if its text
    // contains the record name.
    if (!chapterNumber && text->find(ChapterContentLoader::kChapterCountRecord) != std::string::npos) {
        const Vorrendal::ChapterCountCheck check = ChapterContentLoader::CheckChapterCount(*text);
        Print(shown, "fault", check.faults, check.faults.size());
        if (!check.count) return kRejected;
        std::cout << shown << ": ok, chapter count " << check.count->chapterCount << "\n";
        return kPassed;
    }
    if (!chapterNumber) {
        std::cout << shown << ": no chapter number: name the file chapter<N>.json or pass --chapter N\n";
        return kUsage;
    }
    const Vorrendal::ChapterContentCheck check = ChapterContentLoader::Check(*chapterNumber, *text);
    Print(shown, "fault", check.faults, check.faultCount);
    Print(shown, "warning", check.warnings, check.warningCount);
    if (!check.Ok()) {
        std::cout << shown << ": rejected, " << check.faultCount << " fault(s)\n";
        return kRejected;
    }
    std::cout << shown << ": ok, " << check.chapter->levels.size() << " levels, " << check.warningCount
              << " warning(s)\n";
    return kPassed;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> chapterNumber;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--chapter") {
            // Steps onto the option's value, so the loop does not take it for a file name.
            if (++i == argc) return Usage();
            const std::optional<int32_t> number = engine::DecimalText::ParseInt32(argv[i]);
            if (!number) return Usage();
            // Files are checked after the loop, so the number applies to all of them wherever the
            // option stands, and the last one given wins.
            chapterNumber = *number;
        } else if (arg == "-h" || arg == "--help") {
            return Usage();
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) return Usage();
    int result = kPassed;
    // CheckFile runs for each file even after a failure, so one run reports on them all.
    for (const std::filesystem::path& file : files) result = std::max(result, CheckFile(file, chapterNumber));
    return result;
}
