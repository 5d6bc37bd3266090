/*
 * Finds board pools by enumeration value and registers the template that builds them. BuildPools
 * makes a common root; BuildBubblePool hangs a BubblePool object under it and fills the lists from
 * the template folders, and FxPool then adds the effects to the same root. The getters later read
 * those lists through PoolAt, so a list has to be filled with the same enumeration that its getter
 * takes.
 */
#include "game/board/BubblePool.h"

#include <array>
#include <string>

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/board/FxPool.h"
#include "game/board/PoolBuilder.h"

namespace Vorrendal {

ObjectPool* BubblePool::GetColorBubblePool(ColorBubbleType type) const {
    return PoolAt(ColorBubblePools, "ColorBubblePools", type);
}
ObjectPool* BubblePool::GetBoosterBubblePool(SpecialBubbleType type) const {
    return PoolAt(BoosterBubblePools, "BoosterBubblePools", type);
}
ObjectPool* BubblePool::GetBlockerBubblePool(BlockerBubbleType type) const {
    return PoolAt(BlockerBubblePools, "BlockerBubblePools", type);
}
ObjectPool* BubblePool::GetCollectableBubblePool(CollectableBubbleType type) const {
    return PoolAt(CollectableBubblePools, "CollectableBubblePools", type);
}
ObjectPool* BubblePool::GetCoverPool(CoverType type) const { return PoolAt(CoverPools, "CoverPools", type); }
ObjectPool* BubblePool::GetPurchasableBoosterBubblePool(IGBBubbleType type) const {
    return PoolAt(InGameBoosterBubblePools, "InGameBoosterBubblePools", type);
}

namespace {

// The Fill for in-game boosters works from this list, so a new kind has to be added here to get
// its pool. The other enumerations bring such a list from their own headers.
constexpr std::array kAllIGBBubbleTypes{IGBBubbleType::ColorBomb,   IGBBubbleType::RainbowBubble,
                                        IGBBubbleType::HorizontalBomb, IGBBubbleType::TapAndBlast,
                                        IGBBubbleType::Beam,        IGBBubbleType::Hook};

engine::GameObject* BuildBubblePool(engine::GameObject* parent) {
    engine::GameObject* root = engine::World::Current().CreateObject("BubblePool", parent);
    auto* pools = root->AddComponent<BubblePool>();
    // The builder works on the object that carries the BubblePool, not on the outer root that the
    // effects share.
    PoolBuilder b(root);
    b.Fill(pools->ColorBubblePools, "Board/Bubbles/Color/", kAllColorBubbleTypes, 40);
    b.Fill(pools->BoosterBubblePools, "Board/Bubbles/Special/", kAllSpecialBubbleTypes, 3);
    b.Fill(pools->BlockerBubblePools, "Board/Bubbles/Blocker/", kAllBlockerBubbleTypes, 8);
    b.Fill(pools->CollectableBubblePools, "Board/Bubbles/Collectable/", kAllCollectableBubbleTypes, 8);
    b.Fill(pools->CoverPools, "Board/Covers/", kAllCoverTypes, 20);
    b.Fill(pools->InGameBoosterBubblePools, "Board/Bubbles/Booster/", kAllIGBBubbleTypes, 1);
    // The charged shot's energy bubble has no template yet.
    pools->LeafPool = b.Single("Board/Leaf", 4);
    return root;
}

// The scene's pools: board objects and effects, every entry filled; the level screen
// initialises them when it starts.
engine::GameObject* BuildPools() {
    engine::GameObject* root = engine::World::Current().CreateObject("Pools");
    BuildBubblePool(root);
    FxPool::Build(root);
    return root;
}

}  // namespace

// BuildPools is local to this file, so code elsewhere reaches it through the template path
// "Board/Pools" and not by a direct call.
ENGINE_REGISTER_TEMPLATE(BubblePool::kPoolsTemplate, BuildPools);

}  // namespace Vorrendal
