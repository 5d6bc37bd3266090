/*
 * Builds the scene's effect pools once and answers which pool serves a given bubble or cover.
 * Build fills the lists that the getters later search by enum value, so a new type needs its entry
 * in the matching list of all types. Colour bursts are the exception, as they depend on the state
 * of the game and not on the colour alone.
 */
#include "game/board/FxPool.h"

#include "engine/core/World.h"
#include "game/board/GameLogic.h"
#include "game/board/PoolBuilder.h"

namespace Vorrendal {

ObjectPool* FxPool::GetColorBubbleParticlePool(ColorBubbleType type) const {
    const GameLogic* logic = GameLogic::Instance.Get();
    if (logic && logic->isPlayingEndGameSequence)
        return PoolAt(ColorBubbleParticlePools, "ColorBubbleParticlePools", type);
    // The counter lives in GameLogic and flips between 0 and 1 after a shot that sets something
    // off: 0 gives BubbleBurst1, 1 gives BubbleBurst2.
    return GameLogic::burstBubbleCount == 0 ? PoolAt(BubbleBurst1, "BubbleBurst1") : PoolAt(BubbleBurst2, "BubbleBurst2");
}
ObjectPool* FxPool::GetBlockerBubbleParticlePool(BlockerBubbleType type) const {
    return PoolAt(BlockerBubbleParticlePools, "BlockerBubbleParticlePools", type);
}
ObjectPool* FxPool::GetBoosterBubbleParticlePool(SpecialBubbleType type) const {
    return PoolAt(BoosterBubbleParticlePools, "BoosterBubbleParticlePools", type);
}
ObjectPool* FxPool::GetCollectableBubbleParticlePool(CollectableBubbleType type) const {
    return PoolAt(CollectableBubbleParticlePools, "CollectableBubbleParticlePools", type);
}
ObjectPool* FxPool::GetCoverParticlePool(CoverType type) const {
    return PoolAt(CoverParticlePools, "CoverParticlePools", type);
}

FxPool* FxPool::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::World::Current().CreateObject("FxPool", parent);
    auto* fx = root->AddComponent<FxPool>();
    PoolBuilder b(root);
    b.Fill(fx->ColorBubbleParticlePools, "Board/Fx/ColorParticle/", kAllColorBubbleTypes, 6);
    b.Fill(fx->BlockerBubbleParticlePools, "Board/Fx/BlockerParticle/", kAllBlockerBubbleTypes, 4);
    b.Fill(fx->BoosterBubbleParticlePools, "Board/Fx/SpecialParticle/", kAllSpecialBubbleTypes, 2);
    b.Fill(fx->CollectableBubbleParticlePools, "Board/Fx/CollectableParticle/", kAllCollectableBubbleTypes, 4);
    b.Fill(fx->CoverParticlePools, "Board/Fx/CoverParticle/", kAllCoverTypes, 6);
    fx->LeafParticlePool = b.Single("Board/Fx/LeafParticle", 4);
    fx->EnergyBubblePool = b.Single("Board/Fx/EnergyBubble", 10);
    fx->ColorBombTrailBubblePool = b.Single("Board/Fx/ColorBombTrail", 10);
    fx->Gratification1 = b.Single("Board/Fx/Gratification1", 1);
    fx->Gratification2 = b.Single("Board/Fx/Gratification2", 1);
    fx->Gratification3 = b.Single("Board/Fx/Gratification3", 1);
    fx->WinFX = b.Single("Board/Fx/WinFX", 1);
    fx->ExplosionFX = b.Single("Board/Fx/ExplosionFX", 10);
    // During play the bursts of all five colours come out of one of these two pools at a time, so
    // they carry far more load than a single colour's pool above.
    fx->BubbleBurst1 = b.Single("Board/Fx/BubbleBurst1", 20);
    fx->BubbleBurst2 = b.Single("Board/Fx/BubbleBurst2", 20);
    return fx;
}

}  // namespace Vorrendal
