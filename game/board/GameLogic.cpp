#include "game/board/GameLogic.h"

#include <utility>

#include "game/board/Level.h"
#include "game/board/LevelInfo.h"

namespace Vorrendal {

engine::Ref<GameLogic> GameLogic::Instance;

void GameLogic::OnCreated() { Instance = this; }

void GameLogic::OnDestroyed() {
    if (Instance.Get() == this) Instance.Reset();
}

void GameLogic::SetGameInfo(std::shared_ptr<Vorrendal::Level> lvl, std::shared_ptr<LevelInfo> lvlInfo, float tileW,
                            float tileH, float totalW, float totalH, std::vector<std::vector<engine::Vec2>> positions,
                            engine::GameObject* topLine) {
    level = std::move(lvl);
    levelInfo = std::move(lvlInfo);
    tileWidth = tileW;
    tileHeight = tileH;
    totalWidth = totalW;
    totalHeight = totalH;
    tilePositions = std::move(positions);
    GOTopLine = topLine;
    layoutInfo = ScreenLayoutInfo{tileW, tileH, totalW, totalH};
}

}  // namespace Vorrendal
