#pragma once
// `engine::LayerMask`: which named layers a query sees. Layers are the objects' layer names;
// the queries know "Default", "Wall" and "Bubble". An object on any other name is seen only by
// a mask of every layer.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

class LayerMask {
public:
    // Every layer, the queries' default.
    constexpr LayerMask() = default;
    static constexpr LayerMask Everything() { return LayerMask(kAll); }
    static constexpr LayerMask Nothing() { return LayerMask(0); }
    // Unknown names are logged and left out.
    static LayerMask Of(std::initializer_list<std::string_view> names);

    // 0 "Default", 1 "Wall", 2 "Bubble"; -1 for any other name.
    static int NameToLayer(std::string_view name);

    bool Contains(std::string_view layerName) const;
    bool IsEverything() const { return bits_ == kAll; }
    uint32_t Bits() const { return bits_; }

    LayerMask operator|(LayerMask o) const { return LayerMask(bits_ | o.bits_); }
    bool operator==(const LayerMask&) const = default;

private:
    static constexpr uint32_t kAll = ~uint32_t{0};
    constexpr explicit LayerMask(uint32_t bits) : bits_(bits) {}
    uint32_t bits_ = kAll;
};

}  // namespace engine
