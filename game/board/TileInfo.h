#pragma once
// The content record of one grid cell. A level row holds these by kind; an empty cell is null.
// Records are shared read-only by every attempt of their level.

#include <cstdint>
#include <string_view>
#include <typeinfo>

#include "engine/json/FieldSerializer.h"
#include "game/board/BoardEnums.h"
#include "game/board/CollectableBubbleType.h"
#include "game/board/ColorBubbleType.h"

namespace Vorrendal {

// Random tiles with the same value take the same colour in one attempt.
enum class RandomBubbleType : int32_t {
    Random1 = 0,
    Random2 = 1,
    Random3 = 2,
    Random4 = 3,
    Random5 = 4,
    Random6 = 5,
    Random7 = 6,
    Random8 = 7,
    Random9 = 8,
    Random10 = 9,
};

constexpr std::string_view ToString(RandomBubbleType v) {
    switch (v) {
    case RandomBubbleType::Random1: return "Random1";
    case RandomBubbleType::Random2: return "Random2";
    case RandomBubbleType::Random3: return "Random3";
    case RandomBubbleType::Random4: return "Random4";
    case RandomBubbleType::Random5: return "Random5";
    case RandomBubbleType::Random6: return "Random6";
    case RandomBubbleType::Random7: return "Random7";
    case RandomBubbleType::Random8: return "Random8";
    case RandomBubbleType::Random9: return "Random9";
    case RandomBubbleType::Random10: return "Random10";
    }
    return "";
}

class TileInfo {
public:
    virtual ~TileInfo() = default;

    bool hasSpiderWeb = false;
    bool isFlyingBubble = false;

    // Same kind, and the same in every field (web and wings too). For record tools; play never
    // compares tiles.
    virtual bool EqualsTile(const TileInfo* other) const = 0;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("hasSpiderWeb", self.hasSpiderWeb);
        visit("isFlyingBubble", self.isFlyingBubble);
    }

protected:
    TileInfo() = default;
    TileInfo(const TileInfo&) = default;
    TileInfo& operator=(const TileInfo&) = default;
};

// One kind of tile. Its fields are compared through its field list, so a new field cannot be
// left out of EqualsTile.
template <class Kind> class TileKind : public TileInfo {
public:
    bool EqualsTile(const TileInfo* other) const override {
        if (!other || typeid(*other) != typeid(*this)) return false;
        return engine::FieldsToJson(static_cast<const Kind&>(*this)) ==
               engine::FieldsToJson(static_cast<const Kind&>(*other));
    }
};

// Colour and random tiles differ only in what Type names; with hasChameleon either is a
// chameleon blocker, whose colour does not come from Type.
template <class Kind, class TypeEnum> class ColorTileKind : public TileKind<Kind> {
public:
    TypeEnum Type{};
    Vorrendal::CoverType CoverType = Vorrendal::CoverType::None;
    bool hasChameleon = false;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        TileInfo::JsonFields(self, visit);
        visit("Type", self.Type);
        visit("CoverType", self.CoverType);
        visit("hasChameleon", self.hasChameleon);
    }
};

// A colour bubble of colour Type with its cover.
class BubbleTileInfo : public ColorTileKind<BubbleTileInfo, ColorBubbleType> {};

// A colour bubble taking entry (Type mod colour count) of the attempt's colour order.
class RandomBubbleTileInfo : public ColorTileKind<RandomBubbleTileInfo, RandomBubbleType> {};

class BlockerTileInfo : public TileKind<BlockerTileInfo> {
public:
    BlockerBubbleType BubbleType = BlockerBubbleType::IronBubble;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        TileInfo::JsonFields(self, visit);
        visit("BubbleType", self.BubbleType);
    }
};

// A special bubble.
class BoosterTileInfo : public TileKind<BoosterTileInfo> {
public:
    SpecialBubbleType BubbleType = SpecialBubbleType::Bomb;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        TileInfo::JsonFields(self, visit);
        visit("BubbleType", self.BubbleType);
    }
};

class CollectableTileInfo : public TileKind<CollectableTileInfo> {
public:
    CollectableBubbleType Type = CollectableBubbleType::Recipe;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        TileInfo::JsonFields(self, visit);
        visit("Type", self.Type);
    }
};

// A queue bubble of a predefined sequence; in a grid cell it leaves the cell empty.
class FixedBubbleTileInfo : public TileKind<FixedBubbleTileInfo> {
public:
    ColorBubbleType Type = ColorBubbleType::Red;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        TileInfo::JsonFields(self, visit);
        visit("Type", self.Type);
    }
};

}  // namespace Vorrendal
