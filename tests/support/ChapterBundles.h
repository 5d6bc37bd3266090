#pragma once
// Chapter bundles for the content store's tests, written from the fixture chapter: chapter N is
// its levels renumbered from N's first level, as many as N holds, and the broken variants a store
// may serve (a body that does not parse, the wrong chapter number, a short row, 5 MB of padding).

#include <string>

#include "engine/json/Json.h"
#include "game/board/ChapterContentLoader.h"
#include "game/data/PPChapterData.h"
#include "game/map/ChapterManager.h"
#include "tests/support/ContentFixture.h"

namespace testing_support {

// `source`: a chapter 1 bundle, the fixture's unless another is given.
inline engine::Json ChapterBundle(int chapterNumber, const engine::Json& source = FixtureChapterJson()) {
    const engine::Json one = source.at("chapter1");
    engine::Json chapter = one;
    const int first = Vorrendal::ChapterManager().getFirstLevelForChapter(chapterNumber);
    const int count = Vorrendal::PPChapterData::GetChapterLevelsCount(chapterNumber);
    chapter["chapterNumber"] = chapterNumber;
    chapter["startLevel"] = first;
    chapter["levels"] = engine::Json::array();
    chapter["pinTransforms"] = engine::Json::array();
    const size_t fixtureLevels = one["levels"].size();
    for (int j = 0; j < count; ++j) {
        engine::Json level = one["levels"][static_cast<size_t>(j) % fixtureLevels];
        level["Number"] = first + j;
        chapter["levels"].push_back(level);
        chapter["pinTransforms"].push_back(one["pinTransforms"][static_cast<size_t>(j) % fixtureLevels]);
    }
    return engine::Json{{Vorrendal::ChapterContentLoader::RecordName(chapterNumber), chapter}};
}

inline std::string ChapterBundleText(int chapterNumber) { return engine::Dump(ChapterBundle(chapterNumber)); }

enum class BrokenChapter { Unparsable, WrongNumber, ShortRow, Padded };

inline std::string BrokenChapterText(int chapterNumber, BrokenChapter kind) {
    engine::Json bundle = ChapterBundle(chapterNumber);
    engine::Json& chapter = bundle[Vorrendal::ChapterContentLoader::RecordName(chapterNumber)];
    switch (kind) {
    case BrokenChapter::Unparsable: {
        const std::string text = engine::Dump(bundle);
        return text.substr(0, text.size() / 2);
    }
    case BrokenChapter::WrongNumber: chapter["chapterNumber"] = chapterNumber + 1; break;
    case BrokenChapter::ShortRow: chapter["levels"][0]["Tiles"][0]["Tiles"].erase(0); break;
    case BrokenChapter::Padded: bundle["padding"] = std::string(5 * 1024 * 1024, ' '); break;
    }
    return engine::Dump(bundle);
}

}  // namespace testing_support
