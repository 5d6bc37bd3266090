#pragma once
// The designers' tool for making chapter records in a scene: the records with the map areas they
// were laid out on. The game itself never reads it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/board/Chapter.h"
#include "game/board/ChapterData.h"

namespace Vorrendal {

class CreateChapterData : public engine::Component {
public:
    std::vector<ChapterData> chapterDatas;
    std::vector<engine::Ref<Chapter>> chapters;
};

}  // namespace Vorrendal
