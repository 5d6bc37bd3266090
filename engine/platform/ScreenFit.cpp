/*
 * Works out one scale and offset for a window, then maps points either way with them, so the two
 * conversions undo each other.
 */
#include "engine/platform/ScreenFit.h"

#include <algorithm>

namespace engine {

ScreenFit ScreenFit::Make(float windowWidth, float windowHeight, float screenWidth, float screenHeight) {
    ScreenFit fit;
    fit.screenHeight = screenHeight;
    // Negated so that a NaN size also leaves here, before it can reach the divisions.
    if (!(windowWidth > 0 && windowHeight > 0 && screenWidth > 0 && screenHeight > 0)) return fit;
    fit.scale = std::min(windowWidth / screenWidth, windowHeight / screenHeight);
    fit.offset = {(windowWidth - screenWidth * fit.scale) * 0.5f, (windowHeight - screenHeight * fit.scale) * 0.5f};
    return fit;
}

Vec2 ScreenFit::WindowToScreen(Vec2 p) const {
    const Vec2 local = (p - offset) / scale;
    return {local.x, screenHeight - local.y};
}

Vec2 ScreenFit::ScreenToWindow(Vec2 p) const {
    return Vec2{p.x, screenHeight - p.y} * scale + offset;
}

}  // namespace engine
