#pragma once
// The records carried by the level scene's event bus. Read-only once built; passed by value.

#include <cstdint>

#include "game/board/CollectableBubbleType.h"
#include "game/board/ColorBubbleType.h"
#include "game/data/IGBBubbleType.h"
#include "game/frame/EnumIGBEventType.h"

namespace Vorrendal {

// Once per completed turn, after the goal check.
struct ETurnCompletedEvent {};

// After each animated board scroll.
struct EGameScrolledEvent {};

// One step of an armed in-game booster; listeners read `boosterType` only for `activated`.
struct EIGBStatusEvent {
    EIGBStatusEvent(EnumIGBEventType eventType, IGBBubbleType type) : currentIGBEvent(eventType), boosterType(type) {}
    const EnumIGBEventType currentIGBEvent;
    const IGBBubbleType boosterType;
};

// One colour bubble destroyed or dropped.
struct BubblesCollectedEvent {
    BubblesCollectedEvent(ColorBubbleType type, int32_t amount) : Type(type), Amount(amount) {}
    const ColorBubbleType Type;
    const int32_t Amount;
};

// One collectable bubble exploded.
struct CollectablesCollectedEvent {
    CollectablesCollectedEvent(CollectableBubbleType type, int32_t amount) : Type(type), Amount(amount) {}
    const CollectableBubbleType Type;
    const int32_t Amount;
};

// Counted by the leaves goal widget; nothing raises it yet.
struct LeavesCollectedEvent {
    const int32_t Amount = 0;
};

}  // namespace Vorrendal
