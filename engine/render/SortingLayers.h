#pragma once
// Named sorting layers in drawing order: "Default", then "UI". Main thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    // The layer's place in the order; an unknown name sorts as "Default", with one warning.
    static int IndexOf(std::string_view name);
    // Adds a layer after the existing ones; an existing name keeps its place.
    static void Add(std::string name);
    static const std::vector<std::string>& Names();
    // Changes whenever a layer is added; never 0.
    static uint64_t Generation();
};

}  // namespace engine
