#include "game/map/CuisineSO.h"

#include "game/data/PPLevelData.h"
#include "game/map/ChapterManager.h"

namespace Vorrendal {

bool CuisineSO::Unlocked() const {
    // Level 0 (nothing won yet) counts as chapter 1.
    const int chapter = ChapterManager().getChapterNumberForLevel(PPLevelData::getNextLevel() - 1);
    return chapter >= UnlockAtChapter;
}

}  // namespace Vorrendal
