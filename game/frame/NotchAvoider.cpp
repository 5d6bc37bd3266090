/*
 * Fits a panel by moving its anchors. Creation fetches the RectTransform and calls Refresh, which
 * compares the screen's safe area with the last one seen and applies it only when it differs.
 * Nothing here polls, so a later change takes effect when Refresh is called again.
 */
#include "game/frame/NotchAvoider.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace Vorrendal {

namespace {

// Whole values print without a fraction, others as the shortest text that reads back.
std::string Number(float v) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is cut at the returned end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

}  // namespace

void NotchAvoider::OnCreated() {
    // Comes before Refresh because ApplySafeArea records the area even without a panel, and
    // Refresh does not apply the same area twice.
    Panel = GetComponent<engine::ui::RectTransform>();
    Refresh();
}

void NotchAvoider::Refresh() {
    const engine::ScreenRect safe = GetSafeArea();
    if (safe != LastSafeArea) ApplySafeArea(safe);
}

engine::ScreenRect NotchAvoider::GetSafeArea() const { return engine::Screen::SafeArea(); }

void NotchAvoider::ApplySafeArea(engine::ScreenRect r) {
    LastSafeArea = r;
    const float screenW = static_cast<float>(engine::Screen::Width());
    const float screenH = static_cast<float>(engine::Screen::Height());
    if (r.width == screenW && r.height == screenH) return;
    engine::ui::RectTransform* panel = Panel.Get();
    if (!panel) {
        engine::Log::Warning("NotchAvoider on " + GetGameObject()->Name() + " has no panel to fit");
        return;
    }
    if (resetYIfNotch) panel->SetOffsetMax({panel->OffsetMax().x, 0});
    // Anchors are fractions of the screen: on a screen 2400 high, a safe area with y 0 and height
    // 2280 puts the top anchor at 0.95.
    panel->SetAnchors({r.x / screenW, r.y / screenH}, {(r.x + r.width) / screenW, (r.y + r.height) / screenH});
    std::string line = "New safe area applied to ";
    line += GetGameObject()->Name();
    line += ": x=" + Number(r.x);
    line += ", y=" + Number(r.y);
    line += ", w=" + Number(r.width);
    line += ", h=" + Number(r.height);
    line += " on full extents w=" + Number(screenW);
    line += ", h=" + Number(screenH);
    engine::Log::Info(line);
}

}  // namespace Vorrendal
