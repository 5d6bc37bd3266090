#include "engine/render/Renderer.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SortingLayers.h"

namespace engine {

namespace {

// Component types seen so far, by their type_info's address, and whether each is a renderer.
std::vector<std::pair<const std::type_info*, bool>>& Kinds() {
    static std::vector<std::pair<const std::type_info*, bool>> kinds;
    return kinds;
}

}  // namespace

const Renderer* Renderer::As(const Component* c) {
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    auto& kinds = Kinds();
    for (const auto& [known, isRenderer] : kinds)
        if (known == type) return isRenderer ? static_cast<const Renderer*>(c) : nullptr;
    const Renderer* r = dynamic_cast<const Renderer*>(c);
    kinds.push_back({type, r != nullptr});
    return r;
}

void Renderer::SetSortingLayer(std::string layer) {
    sortingLayer_ = std::move(layer);
    layerGeneration_ = 0;
}

void Renderer::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    for (const auto& c : GetGameObject()->Components()) {
        auto* listener = dynamic_cast<VisibilityListener*>(c.get());
        if (!listener) continue;
        if (visible)
            listener->OnBecameVisible();
        else
            listener->OnBecameInvisible();
    }
}

int Renderer::SortingLayerIndex() const {
    if (layerGeneration_ != SortingLayers::Generation()) {
        layerIndex_ = SortingLayers::IndexOf(sortingLayer_);
        layerGeneration_ = SortingLayers::Generation();
    }
    return layerIndex_;
}

}  // namespace engine
