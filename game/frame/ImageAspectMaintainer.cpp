/*
 * Takes the longer screen side once, at creation, and derives the picture size and both scales
 * from it; a reference that is not set is skipped on its own.
 */
#include "game/frame/ImageAspectMaintainer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/CanvasUtils.h"

namespace Vorrendal {

void ImageAspectMaintainer::OnCreated() {
    const float m = static_cast<float>(std::max(engine::Screen::Width(), engine::Screen::Height()));
    if (engine::ui::RectTransform* image = RTImage.Get()) CanvasUtils::SetSize(image, {m, m});
    // A longer side of 2400 gives 2400 / 1920 = 1.25, applied to the height alone.
    if (engine::GameObject* bottom = GOBottom.Get()) bottom->SetLocalScale({1, m / 1920, 1});
    if (engine::GameObject* text = GOText.Get()) text->SetLocalScale({m / 1920, 1, 1});
}

}  // namespace Vorrendal
