/*
 * Turns layer names into the bits of a mask and tests names against it; a name's index in the
 * table is its bit number.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Reordering changes the meaning of stored Bits() values, and 32 bits allow at most 32 names.
constexpr std::array<std::string_view, 3> kLayerNames{"Default", "Wall", "Bubble"};
}

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("Layer mask: unknown layer '" + std::string(name) + "' left out");
            continue;
        }
        // "Wall" and "Bubble" together give 2 | 4 = 6.
        bits |= uint32_t{1} << layer;
    }
    return LayerMask(bits);
}

int LayerMask::NameToLayer(std::string_view name) {
    for (size_t i = 0; i < kLayerNames.size(); ++i)
        if (kLayerNames[i] == name) return static_cast<int>(i);
    return -1;
}

bool LayerMask::Contains(std::string_view layerName) const {
    if (bits_ == kAll) return true;
    const int layer = NameToLayer(layerName);
    return layer >= 0 && (bits_ >> layer & 1u) != 0;
}

}  // namespace engine
