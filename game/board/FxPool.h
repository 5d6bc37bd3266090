#pragma once
// The scene's effect pools.

#include "engine/core/Component.h"
#include "game/board/BoardEnums.h"
#include "game/board/CollectableBubbleType.h"
#include "game/board/ColorBubbleType.h"
#include "game/board/PoolList.h"

namespace engine {
class GameObject;
}

namespace Vorrendal {

class FxPool : public engine::Component {
public:
    PoolList ColorBubbleParticlePools;        // by ColorBubbleType
    PoolList BlockerBubbleParticlePools;      // by BlockerBubbleType
    PoolList BoosterBubbleParticlePools;      // by SpecialBubbleType
    PoolList CollectableBubbleParticlePools;  // by CollectableBubbleType
    PoolList CoverParticlePools;              // by CoverType
    engine::Ref<ObjectPool> LeafParticlePool;
    engine::Ref<ObjectPool> EnergyBubblePool;
    engine::Ref<ObjectPool> ColorBombTrailBubblePool;
    engine::Ref<ObjectPool> Gratification1;
    engine::Ref<ObjectPool> Gratification2;
    engine::Ref<ObjectPool> Gratification3;
    engine::Ref<ObjectPool> WinFX;
    engine::Ref<ObjectPool> ExplosionFX;
    engine::Ref<ObjectPool> BubbleBurst1;
    engine::Ref<ObjectPool> BubbleBurst2;

    // During play every colour shares the two burst effects, alternating from match to match;
    // the end-of-level bonus uses each colour's own.
    ObjectPool* GetColorBubbleParticlePool(ColorBubbleType type) const;
    ObjectPool* GetBlockerBubbleParticlePool(BlockerBubbleType type) const;
    ObjectPool* GetBoosterBubbleParticlePool(SpecialBubbleType type) const;
    ObjectPool* GetCollectableBubbleParticlePool(CollectableBubbleType type) const;
    ObjectPool* GetCoverParticlePool(CoverType type) const;

    // Builds the effect pools under `parent`, every entry filled (the pools are not initialised).
    static FxPool* Build(engine::GameObject* parent);
};

}  // namespace Vorrendal
