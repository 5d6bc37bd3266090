#pragma once
// Keeps a panel inside the screen's safe area (clear of a notch or rounded corners).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Screen.h"

namespace engine::ui {
class RectTransform;
}

namespace Vorrendal {

class NotchAvoider : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> Panel;
    engine::ScreenRect LastSafeArea{0, 0, 0, 0};
    bool resetYIfNotch = true;

    void Refresh();
    engine::ScreenRect GetSafeArea() const;
    void ApplySafeArea(engine::ScreenRect r);

protected:
    void OnCreated() override;
};

}  // namespace Vorrendal
