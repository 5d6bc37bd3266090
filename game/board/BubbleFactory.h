#pragma once
// Turns level tiles into bubbles from the pools, hands out colour bubbles for the launcher, and
// keeps the attempt's colour order, which random tiles index.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/board/BoardEnums.h"
#include "game/board/ColorBubbleType.h"
#include "game/board/PoolList.h"
#include "game/board/TileInfo.h"

namespace engine {
class GameObject;
}

namespace Vorrendal {

class Bubble;
class BubblePool;
class GameLogic;
class Level;
struct LevelInfo;

class BubbleFactory : public engine::Component {
public:
    // Stored colour order: the count, and the colour value at each place.
    static constexpr const char* kColorCountKey = "num_available_colors";
    static std::string ColorKey(int place);  // "available_colors_{0}"
    // Stores the record's colours, shuffled, as the attempt's colour order: the start popup's
    // step and the next-level path's (tests that open the level scene directly take it too).
    static void StoreShuffledColors(const LevelInfo& info);

    engine::Ref<Vorrendal::GameLogic> GameLogic;  // every bubble handed out is bound to it
    engine::Ref<Vorrendal::BubblePool> BubblePool;
    std::shared_ptr<LevelInfo> levelInfo;
    PoolList RandomizedColorBubblePrefabs;  // the colour pools in the attempt's order
    PoolList ShootingColorBubblePrefabs;    // the shooter's colour set
    std::vector<FixedBubbleTileInfo> currentPlayerBubbles;  // predefined queues; play does not use them
    int previousPlayerBubbleIndex = -1;

    // Binds the attempt's record and builds its colour order; once per attempt, after Reset.
    void PreLevelInitialize(std::shared_ptr<LevelInfo> info);
    // The bubble of one cell, active but not placed, parented or given its cell; null for an
    // empty cell or a tile that makes nothing.
    engine::GameObject* CreateBubble(const TileInfo* tile);
    engine::GameObject* CreateBubble(const std::shared_ptr<TileInfo>& tile) { return CreateBubble(tile.get()); }

    void AddCover(Bubble* bubble, CoverType coverType);
    void AddSpiderWeb(Bubble* bubble);
    void AddFlyingWings(Bubble* bubble);
    engine::GameObject* GetChameleonBubble();

    // The shooter's colour set: each colour on the board once, in reading order.
    void PostTurnSetup(const Level& level);
    // The shooter's colour set: every colour of the record, in its order.
    void ResetAvailableShootingBubbles(const LevelInfo& info);
    // From a uniformly chosen pool of the shooter's set; blue when the set is empty.
    engine::GameObject* CreateRandomColorBubble();
    engine::GameObject* CreateBubbleWithColor(ColorBubbleType color);
    engine::GameObject* CreateColorBubble(ColorBubbleType type) { return CreateBubbleWithColor(type); }

    void Reset();

private:
    Vorrendal::BubblePool* Pools() const;
    // Takes an object from the pool and binds its bubble to the turn resolver.
    engine::GameObject* Take(ObjectPool* pool) const;
    // Sets the colour tile's cover, web and wings flags on the bubble made for it.
    template <class Tile> engine::GameObject* Dress(engine::GameObject* object, const Tile& tile);
    void Attach(Bubble* bubble, engine::GameObject* overlay) const;

    // Shuffles the record's colours and stores them as the colour order.
    void StoreColorOrder();
    static void StoreOrder(const std::vector<ColorBubbleType>& colors);
    // The stored order, or false when it is missing or not a usable order.
    static bool ReadColorOrder(std::vector<ColorBubbleType>& order);
};

}  // namespace Vorrendal
