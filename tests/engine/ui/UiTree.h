#pragma once
// Small UI trees for the ui tests: canvases and boxes placed from their parent's bottom-left.

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ui_tree {

inline engine::GameObject* Canvas(engine::World& world, int order = 0,
                                  engine::ui::CanvasRenderMode mode = engine::ui::CanvasRenderMode::ScreenSpaceOverlay,
                                  engine::GameObject* parent = nullptr) {
    engine::GameObject* o = world.CreateObject("canvas", parent);
    auto* c = o->AddComponent<engine::ui::Canvas>();
    c->SetSortingOrder(order);
    c->SetRenderMode(mode);
    o->AddComponent<engine::ui::CanvasScaler>();
    o->AddComponent<engine::ui::RectTransform>();
    return o;
}

// A rect at (x, y) from its parent's bottom-left, w x h; with a white image unless told otherwise.
inline engine::GameObject* Box(engine::World& world, engine::GameObject* parent, const char* name, float x, float y,
                               float w, float h, bool image = true) {
    engine::GameObject* o = world.CreateObject(name, parent);
    auto* r = o->AddComponent<engine::ui::RectTransform>();
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetAnchoredPosition({x, y});
    r->SetSizeDelta({w, h});
    if (image) o->AddComponent<engine::ui::Image>();
    return o;
}

}  // namespace ui_tree
