#pragma once
// Stored chapter bookkeeping.

namespace Vorrendal {

class PPChapterData {
public:
    static inline const int localChapterCount = 5;  // chapters packed with the game

    // 10, 15, 15, then 20 levels a chapter; 0 has none.
    static int GetChapterLevelsCount(int ChapterNumber);
    static int GetChapterCount();
    static void SetChapterCount(int ChapterCount);
    static bool GetChapterDownloadStatus(int ChapterNumber);
    static void SetChapterDownloadStatus(int ChapterNumber, int status);
    // The packed chapters plus the downloaded ones that follow them without a gap.
    static int GetDownloadedChapterCount();
    static int getTotalStarsCount();
    static void setTotalStarsCount(int count);
};

}  // namespace Vorrendal
