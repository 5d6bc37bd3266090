#pragma once
// Makes the pool objects of a pool group's template: one child pool per template, listed by
// enumeration value.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "game/board/BoardEnums.h"
#include "game/board/CollectableBubbleType.h"
#include "game/board/ColorBubbleType.h"
#include "game/board/PoolList.h"

namespace engine {
class GameObject;
}

namespace Vorrendal {

inline constexpr std::array kAllColorBubbleTypes{ColorBubbleType::Red, ColorBubbleType::Green, ColorBubbleType::Blue,
                                                 ColorBubbleType::Purple, ColorBubbleType::Yellow};
inline constexpr std::array kAllSpecialBubbleTypes{
    SpecialBubbleType::Bomb,         SpecialBubbleType::HorizontalBomb, SpecialBubbleType::DirectionalLineBlast,
    SpecialBubbleType::FireCrackers, SpecialBubbleType::TintBomb,       SpecialBubbleType::ColorBomb};
inline constexpr std::array kAllBlockerBubbleTypes{BlockerBubbleType::IronBubble, BlockerBubbleType::SpiderWeb,
                                                   BlockerBubbleType::Chameleon, BlockerBubbleType::FlyingBubble};
inline constexpr std::array kAllCollectableBubbleTypes{CollectableBubbleType::Recipe};
// None has no cover: its entry stays empty.
inline constexpr std::array kAllCoverTypes{CoverType::Ice, CoverType::Cloud};

class PoolBuilder {
public:
    explicit PoolBuilder(engine::GameObject* parent) : parent_(parent) {}

    // A pool of the template at `path`, under the parent, not yet initialised.
    engine::Ref<ObjectPool> Single(const std::string& path, int initialSize);

    // One pool per value, from the template at prefix + the value's name, at the value's index.
    template <class E, size_t N>
    void Fill(PoolList& list, const std::string& prefix, const std::array<E, N>& values, int initialSize) {
        for (E value : values) {
            const auto index = static_cast<size_t>(value);
            if (list.size() <= index) list.resize(index + 1);
            list[index] = Single(prefix + std::string(ToString(value)), initialSize);
        }
    }

private:
    engine::GameObject* parent_;
};

}  // namespace Vorrendal
