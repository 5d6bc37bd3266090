/*
 * Measures the label's preferred size within the limits, then sets the box, and the label's rect
 * if asked, to that size plus padding. Refresh caches both rects and forces the next pass;
 * OnStarted does the sizing and remembers the text, size and axes it worked from, so that an
 * unchanged repeat can be skipped.
 */
#include "game/frame/ResizeToText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/CanvasUtils.h"

namespace Vorrendal {

bool ResizeToText::Controls(Mode axis) const {
    // Mode is a bit mask: Both (3) contains Horizontal (1) and Vertical (2).
    return (static_cast<int32_t>(ControlAxes) & static_cast<int32_t>(axis)) != 0;
}

engine::Vec2 ResizeToText::OwnSize() const {
    const engine::ui::RectTransform* self = _selfRect.Get();
    return self ? self->Rect().Size() : engine::Vec2{};
}

// On an axis that is not controlled, both limits become the box's present size less padding. A box
// 300 wide with padding 20 that only sizes vertically has its text measured at a width of 280.
float ResizeToText::MinX() const { return Controls(Mode::Horizontal) ? MinSize.x : OwnSize().x - Padding.x; }
float ResizeToText::MinY() const { return Controls(Mode::Vertical) ? MinSize.y : OwnSize().y - Padding.y; }
float ResizeToText::MaxX() const { return Controls(Mode::Horizontal) ? MaxSize.x : OwnSize().x - Padding.x; }
float ResizeToText::MaxY() const { return Controls(Mode::Vertical) ? MaxSize.y : OwnSize().y - Padding.y; }

void ResizeToText::OnCreated() { Refresh(); }

void ResizeToText::Refresh() {
    _forceRefresh = true;
    engine::ui::Text* label = Text.Get();
    _isTextNull = label == nullptr;
    _textRect = label ? label->GetComponent<engine::ui::RectTransform>() : nullptr;
    _selfRect = GetComponent<engine::ui::RectTransform>();
}

void ResizeToText::OnStarted() {
    engine::ui::Text* label = Text.Get();
    // _isTextNull dates from the last Refresh, so a label assigned after creation is ignored until
    // Refresh is called again.
    if (_isTextNull || !label) return;
    engine::ui::RectTransform* self = _selfRect.Get();
    if (!self) {
        engine::Log::Warning("ResizeToText on " + GetGameObject()->Name() + " has no rect transform to size");
        return;
    }
    const engine::Vec2 size = OwnSize();
    const engine::Vec2 d = size - _lastSize;
    // The squared distance is compared, so a change in size below about 0.00001 counts as none.
    if (label->GetText() == _lastText && d.x * d.x + d.y * d.y < 1e-10f && !_forceRefresh &&
        ControlAxes == _lastControlAxes)
        return;

    const float maxX = MaxX(), maxY = MaxY();
    // The label reads a bound of 0 (or less) as none; an infinite limit means the same.
    const engine::Vec2 bound{std::isfinite(maxX) ? maxX : 0, std::isfinite(maxY) ? maxY : 0};
    const engine::Vec2 preferred = label->PreferredSize(bound);
    // max before min, so a minimum above the maximum wins rather than throwing.
    const float width = std::max(std::min(preferred.x, maxX), MinX());
    const float height = std::max(std::min(preferred.y, maxY), MinY());
    engine::ui::RectTransform* textRect = ResizeTextObject ? _textRect.Get() : nullptr;
    if (Controls(Mode::Horizontal)) {
        CanvasUtils::SetWidth(self, width + Padding.x);
        if (textRect) CanvasUtils::SetWidth(textRect, width + Padding.x);
    }
    if (Controls(Mode::Vertical)) {
        CanvasUtils::SetHeight(self, height + Padding.y);
        if (textRect) CanvasUtils::SetHeight(textRect, height + Padding.y);
    }
    _lastText = label->GetText();
    // Read back after the resize, so this pass's own change is not taken for a new one.
    _lastSize = OwnSize();
    _lastControlAxes = ControlAxes;
    _forceRefresh = false;
}

}  // namespace Vorrendal
