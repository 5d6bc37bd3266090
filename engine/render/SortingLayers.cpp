#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default", "UI"};
    return layers;
}

uint64_t gGeneration = 1;

}  // namespace

uint64_t SortingLayers::Generation() { return gGeneration; }

int SortingLayers::IndexOf(std::string_view name) {
    const auto& layers = Layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    if (Log::FirstTime(std::string("sorting layer:").append(name)))
        Log::Warning("Render: no sorting layer \"" + std::string(name) + "\"; drawing it in \"Default\"");
    return 0;
}

void SortingLayers::Add(std::string name) {
    auto& layers = Layers();
    if (std::find(layers.begin(), layers.end(), name) != layers.end()) return;
    layers.push_back(std::move(name));
    ++gGeneration;
}

const std::vector<std::string>& SortingLayers::Names() { return Layers(); }

}  // namespace engine
