/*
 * Runs once at start, reading the canvas rectangle and setting the image size from it.
 */
#include "game/frame/HomeScreenImageScale.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/CanvasUtils.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("HomeScreenImageScale: ");

}  // namespace

void HomeScreenImageScale::OnStarted() {
    const engine::ui::RectTransform* canvas = RTCanvas.Get();
    engine::ui::RectTransform* image = RTImage.Get();
    if (!canvas || !image) {
        kLog.Warning("canvas or image not set; left as it is");
        return;
    }
    const engine::ui::UiRect c = canvas->Rect();
    const float h = c.height;
    // A canvas 1080 wide and 1920 high gives about 1117; one 1200 wide gives 1200, which stretches
    // the picture sideways.
    const float w = std::max(h / kAspect, c.width);
    CanvasUtils::SetSize(image, {w, h});
}

}  // namespace Vorrendal
