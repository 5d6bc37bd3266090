// The chapter loader on any bytes: it never crashes, a chapter it accepts has no fault, and one it
// rejects says why in a bounded number of lines.

#include <cstddef>
#include <cstdint>

#include "game/board/ChapterContentLoader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz_support::Expect;
    using Vorrendal::ChapterContentLoader;
    const auto text = fuzz_support::Text(data, size);
    for (const int chapter : {1, 2}) {
        const Vorrendal::ChapterContentCheck check = ChapterContentLoader::Check(chapter, text);
        Expect(check.Ok() == (check.faultCount == 0), "accepted exactly when no fault was found");
        Expect(check.faults.size() <= ChapterContentLoader::kMaxListed, "few fault lines kept");
        Expect(check.warnings.size() <= ChapterContentLoader::kMaxListed, "few warning lines kept");
        Expect(check.Ok() || !check.faults.empty(), "a rejection says why");
        if (check.Ok()) ChapterContentLoader::Accept(check);
    }
    const Vorrendal::ChapterCountCheck count = ChapterContentLoader::CheckChapterCount(text);
    Expect(!count.count || count.count->chapterCount >= 0, "no negative chapter count");
    return 0;
}
