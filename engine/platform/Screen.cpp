/*
 * Keeps one logical screen size and a safe area that lies inside it. A size below 1 is refused and
 * changes nothing, while a bad safe area is clipped and stored. SetSize puts the safe area back to
 * the whole screen, so call it before SetSafeArea.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct State {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    ScreenRect safe{0, 0, static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
ScreenRect Screen::SafeArea() { return S().safe; }

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Screen: refused the size " + std::to_string(width) + " x " + std::to_string(height) +
                   "; it stays " + std::to_string(S().width) + " x " + std::to_string(S().height));
        return;
    }
    State& s = S();
    s.width = width;
    s.height = height;
    s.safe = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetSafeArea(ScreenRect area) {
    State& s = S();
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    // Infinity becomes 0 just as NaN does, so an infinite width gives an empty area, not the full
    // screen.
    const auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    const float x0 = std::clamp(finite(area.x), 0.0f, w);
    const float y0 = std::clamp(finite(area.y), 0.0f, h);
    // The far edge counts from the unclipped x: x -20 and width 100 give 0 to 80. With x0 as the
    // lower bound the width can't go negative; an area wholly past the right edge gets width 0.
    const float x1 = std::clamp(finite(area.x) + std::max(finite(area.width), 0.0f), x0, w);
    const float y1 = std::clamp(finite(area.y) + std::max(finite(area.height), 0.0f), y0, h);
    const ScreenRect clipped{x0, y0, x1 - x0, y1 - y0};
    // NaN fails every comparison, so it never equals its clipped form and is logged too.
    if (!(clipped == area)) Log::Warning("Screen: the safe area reached outside the screen and was clipped to it");
    s.safe = clipped;
}

void Screen::ResetSize() { S() = State{}; }

}  // namespace engine
