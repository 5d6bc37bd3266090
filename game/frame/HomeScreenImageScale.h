#pragma once
// Sizes a background picture to the canvas height, keeping its shape, and never narrower than
// the canvas.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace Vorrendal {

class HomeScreenImageScale : public engine::Component {
public:
    // The picture's height over its width.
    static constexpr float kAspect = 1.71875f;

    engine::Ref<engine::ui::RectTransform> RTCanvas;
    engine::Ref<engine::ui::RectTransform> RTImage;

protected:
    void OnStarted() override;
};

}  // namespace Vorrendal
