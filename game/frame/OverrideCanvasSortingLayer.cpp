/*
 * Sets the layer again on each activation; an object without a canvas is left alone.
 */
#include "game/frame/OverrideCanvasSortingLayer.h"

#include "engine/ui/Canvas.h"

namespace Vorrendal {

void OverrideCanvasSortingLayer::OnActivated() {
    if (engine::ui::Canvas* canvas = GetComponent<engine::ui::Canvas>()) canvas->SetSortingLayer("UI");
}

}  // namespace Vorrendal
