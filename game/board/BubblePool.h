#pragma once
// The scene's board pools, listed by the enumeration value of what they hold.

#include "engine/core/Component.h"
#include "game/board/BoardEnums.h"
#include "game/board/CollectableBubbleType.h"
#include "game/board/ColorBubbleType.h"
#include "game/board/PoolList.h"
#include "game/data/IGBBubbleType.h"

namespace Vorrendal {

class BubblePool : public engine::Component {
public:
    PoolList ColorBubblePools;        // by ColorBubbleType
    PoolList BoosterBubblePools;      // special bubbles, by SpecialBubbleType
    PoolList BlockerBubblePools;      // by BlockerBubbleType: iron, web overlay, chameleon, wings overlay
    PoolList CollectableBubblePools;  // by CollectableBubbleType
    PoolList CoverPools;              // by CoverType; None is never asked for
    PoolList InGameBoosterBubblePools;  // by IGBBubbleType
    engine::Ref<ObjectPool> EnergyBubblePool;
    engine::Ref<ObjectPool> LeafPool;

    ObjectPool* GetColorBubblePool(ColorBubbleType type) const;
    ObjectPool* GetBoosterBubblePool(SpecialBubbleType type) const;
    ObjectPool* GetBlockerBubblePool(BlockerBubbleType type) const;
    ObjectPool* GetCollectableBubblePool(CollectableBubbleType type) const;
    ObjectPool* GetCoverPool(CoverType type) const;
    ObjectPool* GetPurchasableBoosterBubblePool(IGBBubbleType type) const;

    // Template path of the scene's pools: a root holding the BubblePool and the FxPool objects.
    static constexpr const char* kPoolsTemplate = "Board/Pools";
};

}  // namespace Vorrendal
