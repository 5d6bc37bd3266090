#pragma once
// Sizes a box (and optionally its label) around the label's text when it starts, within limits.

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

class ResizeToText : public engine::Component {
public:
    enum class Mode : int32_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    engine::Ref<engine::ui::Text> Text;
    bool ResizeTextObject = true;
    engine::Vec2 Padding{0, 0};
    engine::Vec2 MaxSize{1000, std::numeric_limits<float>::infinity()};
    engine::Vec2 MinSize{0, 0};
    Mode ControlAxes = Mode::Both;

    virtual float MinX() const;
    virtual float MinY() const;
    virtual float MaxX() const;
    virtual float MaxY() const;

    // Caches the rectangles and forces the next sizing.
    virtual void Refresh();

protected:
    void OnCreated() override;
    void OnStarted() override;

    std::string _lastText;
    Mode _lastControlAxes = Mode::None;
    engine::Vec2 _lastSize;
    bool _forceRefresh = false;
    bool _isTextNull = true;
    engine::Ref<engine::ui::RectTransform> _textRect;
    engine::Ref<engine::ui::RectTransform> _selfRect;

private:
    bool Controls(Mode axis) const;
    engine::Vec2 OwnSize() const;
};

}  // namespace Vorrendal
