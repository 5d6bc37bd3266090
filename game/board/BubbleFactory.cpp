/*
 * Turns tile records into pooled bubbles and keeps two colour lists: one gives random tiles their
 * colour, the other feeds the shooter. PreLevelInitialize fills the first from an order kept in
 * the preferences, so it has to run before CreateBubble meets a random tile. PostTurnSetup or
 * ResetAvailableShootingBubbles fills the second, from which CreateRandomColorBubble draws.
 * Bubbles come through Take, which gives them their GameLogic, and overlays are parented to them
 * by Attach. A missing pool leads to a null result, so callers must test what they get.
 */
#include "game/board/BubbleFactory.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "engine/storage/PrefsStore.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/Bubble.h"
#include "game/board/BubblePool.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/ListShuffle.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("BubbleFactory: ");

}  // namespace

namespace {
constexpr int kWingsSortingOrder = 3;
constexpr int kColorCount = 5;

// Guards the cast from a stored number to a colour: 0 to 4 pass, -1 and 5 do not.
bool IsColorValue(int value) { return value >= 0 && value < kColorCount; }
}  // namespace

std::string BubbleFactory::ColorKey(int place) { return "available_colors_" + std::to_string(place); }

Vorrendal::BubblePool* BubbleFactory::Pools() const {
    Vorrendal::BubblePool* pools = BubblePool.Get();
    if (!pools) kLog.Error("no bubble pool");
    return pools;
}

engine::GameObject* BubbleFactory::Take(ObjectPool* pool) const {
    // A missing pool and a pool with nothing to give both end as null.
    engine::GameObject* object = pool ? pool->GetObject() : nullptr;
    if (!object) return nullptr;
    // The bubble needs this link later to find the level and free its cell when it is returned.
    if (auto* bubble = object->GetComponent<Bubble>()) bubble->gameLogic = GameLogic;
    return object;
}

// ---- Colour order ----

void BubbleFactory::PreLevelInitialize(std::shared_ptr<LevelInfo> info) {
    levelInfo = std::move(info);
    if (!levelInfo) {
        kLog.Error("no level record");
        return;
    }
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    // An order already in the store is kept, so random tiles get the same colours again until a
    // new order is stored.
    if (!prefs.HasKey(kColorCountKey)) StoreColorOrder();

    std::vector<ColorBubbleType> order;
    if (!ReadColorOrder(order)) {
        // A torn or edited store: the order is read as pool indices, so it is made again.
        engine::Log::Warning("Colour order invalid, rebuilt");
        StoreColorOrder();
        if (!ReadColorOrder(order)) {
            engine::Log::Error("Colour order of level " + std::to_string(levelInfo->Number) +
                               " cannot be stored; using its colours as they are");
            // Last resort when the order cannot be read back, for instance because the level lists
            // more than five colours. A failed read may leave some entries behind, hence the
            // clear; values outside the range are dropped.
            order.clear();
            for (ColorBubbleType c : levelInfo->AvailableColors)
                if (IsColorValue(static_cast<int>(c))) order.push_back(c);
        }
    }
    Vorrendal::BubblePool* pools = Pools();
    if (!pools) return;
    // Entries are appended, so Reset must come between two levels. Otherwise the old colours would
    // stay in front and shift the place of each random tile.
    for (ColorBubbleType c : order) RandomizedColorBubblePrefabs.emplace_back(pools->GetColorBubblePool(c));
}

void BubbleFactory::StoreShuffledColors(const LevelInfo& info) {
    // Shuffles a copy and leaves the given record alone. StoreColorOrder reorders the level's own
    // list instead, so the fallback above also sees a shuffled order.
    std::vector<ColorBubbleType> colors = info.AvailableColors;
    ListShuffle::Shuffle(colors);
    StoreOrder(colors);
}

void BubbleFactory::StoreColorOrder() {
    ListShuffle::Shuffle(levelInfo->AvailableColors);
    StoreOrder(levelInfo->AvailableColors);
}

void BubbleFactory::StoreOrder(const std::vector<ColorBubbleType>& colors) {
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    // The count decides how many keys are read. When three colours replace five, the keys for
    // places 3 and 4 keep their old values but are not looked at.
    prefs.SetInt(kColorCountKey, static_cast<int32_t>(colors.size()));
    for (size_t i = 0; i < colors.size(); ++i)
        prefs.SetInt(ColorKey(static_cast<int>(i)), static_cast<int32_t>(colors[i]));
}

bool BubbleFactory::ReadColorOrder(std::vector<ColorBubbleType>& order) {
    const engine::PrefsStore& prefs = engine::PrefsStore::Current();
    order.clear();
    const int count = prefs.GetInt(kColorCountKey, 0);
    if (count < 1 || count > kColorCount) return false;
    for (int i = 0; i < count; ++i) {
        // A missing key reads as -1, which is no colour, so a gap in the stored order makes the
        // whole read fail.
        const int value = prefs.GetInt(ColorKey(i), -1);
        if (!IsColorValue(value)) return false;
        order.push_back(static_cast<ColorBubbleType>(value));
    }
    return true;
}

void BubbleFactory::Reset() {
    RandomizedColorBubblePrefabs.clear();
    ShootingColorBubblePrefabs.clear();
}

// ---- Tiles ----

template <class Tile> engine::GameObject* BubbleFactory::Dress(engine::GameObject* object, const Tile& tile) {
    // Copies the tile's cover, web and wings settings to a bubble just taken. Null passes through,
    // and an object without a Bubble component is returned as it is.
    if (!object) return nullptr;
    Bubble* bubble = object->GetComponent<Bubble>();
    if (!bubble) return object;
    if (ColorBubble* color = bubble->colorBubble()) color->CoverType = tile.CoverType;
    // Just the flags are set here; the overlay objects come from AddSpiderWeb and AddFlyingWings.
    // Assigning false matters as well, as it overwrites whatever the bubble held before.
    bubble->hasSpiderWeb = tile.hasSpiderWeb;
    bubble->isFlyingBubble = tile.isFlyingBubble;
    if (tile.CoverType != CoverType::None) AddCover(bubble, tile.CoverType);
    return object;
}

engine::GameObject* BubbleFactory::CreateBubble(const TileInfo* tile) {
    if (!tile) return nullptr;
    Vorrendal::BubblePool* pools = Pools();
    if (!pools) return nullptr;

    if (const auto* t = dynamic_cast<const BubbleTileInfo*>(tile)) {
        // A chameleon picks its own colour.
        engine::GameObject* object = t->hasChameleon ? GetChameleonBubble() : Take(pools->GetColorBubblePool(t->Type));
        return Dress(object, *t);
    }
    // The type of a random tile is a place in the level's colour order, not a colour.
    if (const auto* t = dynamic_cast<const RandomBubbleTileInfo*>(tile)) {
        if (t->hasChameleon) return Dress(GetChameleonBubble(), *t);
        const int count = static_cast<int>(RandomizedColorBubblePrefabs.size());
        if (count == 0) {
            kLog.Error("a random tile needs a colour order");
            return nullptr;
        }
        // Wraps any number into the list, negatives too, since % keeps the sign in C++. With three
        // colours, 4 gives 1, and -1 gives -1, then 2.
        const int place = ((static_cast<int>(t->Type) % count) + count) % count;
        ObjectPool* pool = RandomizedColorBubblePrefabs[static_cast<size_t>(place)].Get();
        return Dress(Take(pool), *t);
    }
    if (const auto* t = dynamic_cast<const BlockerTileInfo*>(tile)) {
        // Blockers take neither web nor wings from their tile.
        return Take(pools->GetBlockerBubblePool(t->BubbleType));
    }
    if (const auto* t = dynamic_cast<const BoosterTileInfo*>(tile)) {
        engine::GameObject* object = Take(pools->GetBoosterBubblePool(t->BubbleType));
        if (Bubble* bubble = object ? object->GetComponent<Bubble>() : nullptr) {
            // Boosters take web and wings flags but no cover, so they do not go through Dress.
            bubble->hasSpiderWeb = t->hasSpiderWeb;
            bubble->isFlyingBubble = t->isFlyingBubble;
        }
        return object;
    }
    if (const auto* t = dynamic_cast<const CollectableTileInfo*>(tile)) {
        return Take(pools->GetCollectableBubblePool(t->Type));
    }
    return nullptr;  // fixed queue tiles and anything else leave the cell empty
}

// The overlay becomes a direct child because Bubble looks for overlays to give back among its
// direct children. The zero local position centres it on the bubble.
void BubbleFactory::Attach(Bubble* bubble, engine::GameObject* overlay) const {
    overlay->SetParent(bubble->GetGameObject(), false);
    overlay->SetLocalPosition({0, 0, 0});
}

void BubbleFactory::AddCover(Bubble* bubble, CoverType coverType) {
    if (!bubble) return;
    if (ColorBubble* color = bubble->colorBubble()) color->CoverType = coverType;
    Vorrendal::BubblePool* pools = Pools();
    // Covers are taken straight from their pool, not through Take, because a cover is not a Bubble
    // and has no GameLogic to set.
    ObjectPool* pool = pools ? pools->GetCoverPool(coverType) : nullptr;
    if (engine::GameObject* cover = pool ? pool->GetObject() : nullptr) Attach(bubble, cover);
}

// Adds the visible web and leaves hasSpiderWeb as it is, so the flag is the caller's concern. With
// no web available the bubble stays unchanged.
void BubbleFactory::AddSpiderWeb(Bubble* bubble) {
    if (!bubble) return;
    Vorrendal::BubblePool* pools = Pools();
    engine::GameObject* web = pools ? Take(pools->GetBlockerBubblePool(BlockerBubbleType::SpiderWeb)) : nullptr;
    if (web) Attach(bubble, web);
}

void BubbleFactory::AddFlyingWings(Bubble* bubble) {
    if (!bubble) return;
    Vorrendal::BubblePool* pools = Pools();
    engine::GameObject* object = pools ? Take(pools->GetBlockerBubblePool(BlockerBubbleType::FlyingBubble)) : nullptr;
    if (!object) return;
    if (auto* wings = object->GetComponent<BlockerFlyingBubble>()) {
        // The bubble must be linked before the next call, which sets the drawing order of the
        // attached bubble's sprite.
        wings->attachedBubble = bubble;
        wings->sortingOrder(kWingsSortingOrder);
    }
    Attach(bubble, object);
}

engine::GameObject* BubbleFactory::GetChameleonBubble() {
    Vorrendal::BubblePool* pools = Pools();
    return pools ? Take(pools->GetBlockerBubblePool(BlockerBubbleType::Chameleon)) : nullptr;
}

// ---- The shooter's colours ----

void BubbleFactory::PostTurnSetup(const Level& level) {
    // The list is rebuilt from the board, so a colour with no bubble left is no longer offered. If
    // no coloured bubble remains, it stays empty.
    ShootingColorBubblePrefabs.clear();
    Vorrendal::BubblePool* pools = Pools();
    if (!pools) return;
    std::vector<ColorBubbleType> seen;
    for (const auto& row : level.Tiles) {
        for (const auto& cell : row) {
            const Bubble* bubble = cell.Get();
            const ColorBubble* color = bubble ? bubble->colorBubble() : nullptr;
            // Each colour enters once, however many bubbles show it: twenty red and one blue give
            // two entries, so the draw does not favour red. Empty cells and bubbles without colour
            // are skipped.
            if (!color || std::find(seen.begin(), seen.end(), color->Type) != seen.end()) continue;
            seen.push_back(color->Type);
            ShootingColorBubblePrefabs.emplace_back(pools->GetColorBubblePool(color->Type));
        }
    }
}

// Uses the level's listed colours instead of those on the board, so it does not depend on the
// tiles being in place.
void BubbleFactory::ResetAvailableShootingBubbles(const LevelInfo& info) {
    ShootingColorBubblePrefabs.clear();
    Vorrendal::BubblePool* pools = Pools();
    if (!pools) return;
    for (ColorBubbleType c : info.AvailableColors) ShootingColorBubblePrefabs.emplace_back(pools->GetColorBubblePool(c));
}

engine::GameObject* BubbleFactory::CreateRandomColorBubble() {
    // An empty list would leave nothing to index, so the shooter gets blue.
    if (ShootingColorBubblePrefabs.empty()) return CreateBubbleWithColor(ColorBubbleType::Blue);
    return Take(ShootingColorBubblePrefabs[engine::Random::Index(ShootingColorBubblePrefabs.size())].Get());
}

engine::GameObject* BubbleFactory::CreateBubbleWithColor(ColorBubbleType color) {
    Vorrendal::BubblePool* pools = Pools();
    return pools ? Take(pools->GetColorBubblePool(color)) : nullptr;
}

}  // namespace Vorrendal
