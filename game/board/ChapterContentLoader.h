#pragma once
// Reads a chapter's content file and checks all of it before any of it is used. Chapters past the
// packed ones are downloaded, so the file is outside input: any fault rejects the whole chapter
// with one log line naming chapter, record and fault; merely odd content is used with a warning.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/ChapterData.h"

namespace Vorrendal {

// The outcome of reading one chapter's content. Faults and warnings read
// "chapter 2, level 14, row 3: 9 tiles, needs 10"; the lists keep the first ones of the counts.
struct ChapterContentCheck {
    std::shared_ptr<ChapterData> chapter;  // null when any fault was found
    std::vector<std::string> faults;
    std::vector<std::string> warnings;
    size_t faultCount = 0;
    size_t warningCount = 0;

    bool Ok() const { return chapter != nullptr; }
};

// The chapter-count file's outcome.
struct ChapterCountCheck {
    std::optional<ChaptersData> count;
    std::vector<std::string> faults;
};

class ChapterContentLoader {
public:
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxNameLength = 64;
    static constexpr std::size_t kMaxListed = 100;  // faults or warnings kept as lines
    static constexpr std::string_view kChapterCountRecord = "RemoteChaptersData";

    static std::string RecordName(int chapterNumber);    // "chapter2"
    static std::string ResourcePath(int chapterNumber);  // "AssetBundles/chapter2.json"

    // Sprite and recipe names: at most 64 of letters, digits, '_', '-' and space.
    static bool IsContentName(std::string_view name);

    // Reads and checks chapter N's file text. Logs nothing.
    static ChapterContentCheck Check(int chapterNumber, std::string_view text);
    // The check's chapter, after logging its warnings, or null after logging the rejection.
    static std::shared_ptr<ChapterData> Accept(const ChapterContentCheck& check);
    // Packed chapter N from the resources folder; null, with the reason logged, when the file is
    // missing, too large or rejected.
    static std::shared_ptr<ChapterData> LoadPacked(int chapterNumber);

    // Reads {"RemoteChaptersData": {"chapterCount": n}}. Logs nothing.
    static ChapterCountCheck CheckChapterCount(std::string_view text);
};

}  // namespace Vorrendal
