/*
 * Answers how many levels a chapter has from a fixed table, and keeps the chapter count, the
 * download flags and a star total in the preference store. The number of playable chapters is
 * worked out from the flags on each call.
 */
#include "game/data/PPChapterData.h"

#include "game/data/PPConstants.h"
#include "game/data/PrefsAccess.h"

namespace Vorrendal {

using prefs::Key;
using prefs::Store;

int PPChapterData::GetChapterLevelsCount(int ChapterNumber) {
    switch (ChapterNumber) {
    case 0: return 0;
    case 1: return 10;
    case 2: return 15;
    case 3: return 15;
    default: return 20;
    }
}

int PPChapterData::GetChapterCount() { return Store().GetInt(PPConstants::chapterCount, 11); }
void PPChapterData::SetChapterCount(int ChapterCount) { Store().SetInt(PPConstants::chapterCount, ChapterCount); }

bool PPChapterData::GetChapterDownloadStatus(int ChapterNumber) {
    return prefs::GetFlag(Key(PPConstants::chapterDownloadStatus, ChapterNumber));
}
void PPChapterData::SetChapterDownloadStatus(int ChapterNumber, int status) {
    Store().SetInt(Key(PPConstants::chapterDownloadStatus, ChapterNumber), status);
}

int PPChapterData::GetDownloadedChapterCount() {
    int count = localChapterCount;
    // Stops at the first chapter without its flag: with 6, 7 and 9 flagged but not 8, the result
    // is 7. The last number tried is 999.
    for (int c = count + 1; c < 1000 && GetChapterDownloadStatus(c); ++c) count = c;
    return count;
}

int PPChapterData::getTotalStarsCount() { return Store().GetInt("previous_total_stars", 0); }
void PPChapterData::setTotalStarsCount(int count) { Store().SetInt("previous_total_stars", count); }

}  // namespace Vorrendal
