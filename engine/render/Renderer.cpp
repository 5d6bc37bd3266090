/*
 * Supplies what renderers share: building a turned quad for a sink, recognising renderers among
 * components, caching the sorting layer's index and reporting visibility changes. The render
 * system calls As and SortingLayerIndex while gathering, then SetVisible once it knows what was
 * drawn. Both lookups are cached, the first by component type and the second by the layers'
 * generation.
 */
#include "engine/render/Renderer.h"

#include <cmath>
#include <numbers>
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

void QuadSink::CenteredQuad(Sprites::Id sprite, Vec3 center, Vec2 size, float degrees, Rgba8 color) {
    float cs = 1, sn = 0;
    if (degrees != 0) {
        const double radians = degrees * std::numbers::pi / 180.0;
        cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
    }
    // Half the width and half the height as turned vectors. A 4 x 2 quad at 90 degrees has ex =
    // (0, 2) and ey = (-1, 0), so its bottom-left corner lies at the centre plus (1, -2).
    const Vec2 ex{size.x / 2 * cs, size.x / 2 * sn}, ey{-size.y / 2 * sn, size.y / 2 * cs};
    const auto at = [&](float fx, float fy) {
        return Vec3{center.x + ex.x * fx + ey.x * fy, center.y + ex.y * fx + ey.y * fy, center.z};
    };
    const Vec3 corners[4] = {at(-1, -1), at(1, -1), at(1, 1), at(-1, 1)};
    // World y grows upwards but image rows grow downwards, so the bottom corners take v = 1.
    static constexpr Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Vec2 uv[4] = {kUv[0], kUv[1], kUv[2], kUv[3]};
    const Rgba8 colors[4] = {color, color, color, color};
    Quad(sprite, corners, uv, colors);
}

const Renderer* Renderer::As(const Component* c) {
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    auto& kinds = Kinds();
    // A linear search over the types met so far. A known renderer type needs only a static_cast.
    for (const auto& [known, isRenderer] : kinds)
        if (known == type) return isRenderer ? static_cast<const Renderer*>(c) : nullptr;
    const Renderer* r = dynamic_cast<const Renderer*>(c);
    kinds.push_back({type, r != nullptr});
    return r;
}

void Renderer::SetSortingLayer(std::string layer) {
    sortingLayer_ = std::move(layer);
    // Forces SortingLayerIndex to look the new name up on its next call.
    layerGeneration_ = 0;
}

void Renderer::SetVisible(bool visible) {
    if (visible == visible_) return;
    // Stored before the listeners run, so IsVisible already gives the new answer inside their
    // callbacks.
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
