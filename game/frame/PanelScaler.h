#pragma once
// Scales a panel to the canvas it is placed in, against the reference layout size.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace Vorrendal {

enum class PanelScaleMode : int32_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

class PanelScaler : public engine::Component {
public:
    PanelScaleMode scaleMode = PanelScaleMode::Horizontal;
    float widthParameter = 1080;
    float heightParameter = 1920;
    engine::Ref<engine::ui::RectTransform> panel;

    void applyPanelScale();

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnParentChanged() override;
};

}  // namespace Vorrendal
