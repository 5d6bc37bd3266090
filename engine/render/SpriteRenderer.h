#pragma once
// A named sprite drawn at its object's transform. Headless for now: it keeps what it is told
// (sprite, tint, sorting) for the drawing back ends to read.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    // Drawing order inside the sorting layer; higher draws later (on top).
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const std::string& SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(std::string layer) { sortingLayer_ = std::move(layer); }

    // Enabled, and its object active in the hierarchy.
    bool IsDrawn() const { return IsActiveAndEnabled(); }

private:
    std::string sprite_;
    Color color_ = Color::White();
    int sortingOrder_ = 0;
    std::string sortingLayer_ = "Default";
};

}  // namespace engine
