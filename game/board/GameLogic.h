#pragma once
// The turn resolver of the level being played. For now it holds what the board reads: the grid
// and its record, the cell geometry, the top line and the scene services; the turn logic itself
// grows around these fields.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/board/ScreenLayoutInfo.h"

namespace Vorrendal {

class BubbleFactory;
class FxPool;
class Level;
struct LevelInfo;

class GameLogic : public engine::Component {
public:
    // The resolver of the current level scene; empty when none is loaded.
    static engine::Ref<GameLogic> Instance;
    // 0 or 1, flipped after every turn that destroyed something; picks the burst look. It
    // outlives attempts on purpose.
    static inline int32_t burstBubbleCount = 0;

    std::shared_ptr<Vorrendal::Level> level;
    std::shared_ptr<LevelInfo> levelInfo;
    float tileWidth = 0;
    float tileHeight = 0;
    float totalWidth = 0;
    float totalHeight = 0;
    // Grid-local centre of every cell as built, one list per row.
    std::vector<std::vector<engine::Vec2>> tilePositions;
    ScreenLayoutInfo layoutInfo;
    engine::Ref<engine::GameObject> GOTopLine;
    engine::Ref<FxPool> fxPool;
    engine::Ref<BubbleFactory> bubbleFactory;
    bool isPlayingEndGameSequence = false;

    // Called by the level screen each time it has built a level.
    void SetGameInfo(std::shared_ptr<Vorrendal::Level> lvl, std::shared_ptr<LevelInfo> lvlInfo, float tileW,
                     float tileH, float totalW, float totalH, std::vector<std::vector<engine::Vec2>> positions,
                     engine::GameObject* topLine);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace Vorrendal
