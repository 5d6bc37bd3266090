#pragma once
// Sprites the engine's tests paint for themselves with the painting toolkit: lit balls in five
// hues, a light panel and a green button (both sliced, 32-pixel borders on 96 pixels) and a
// coin. Registered again by each test that uses them.

#include "engine/render/Painting.h"
#include "engine/render/Sprites.h"

namespace render_test {

inline constexpr int kBallSize = 128;  // 1.28 units at 100 pixels a unit
inline constexpr engine::SpriteBorder kBoxBorder{32, 32, 32, 32};

struct TestBall {
    const char* sprite;
    engine::Color color;
};

inline constexpr TestBall kBalls[] = {
    {"test/ball/red", {0.92f, 0.16f, 0.16f}},   {"test/ball/green", {0.18f, 0.80f, 0.22f}},
    {"test/ball/blue", {0.16f, 0.40f, 0.96f}},  {"test/ball/purple", {0.66f, 0.22f, 0.86f}},
    {"test/ball/yellow", {0.98f, 0.86f, 0.12f}},
};
inline constexpr const char* kRedBall = "test/ball/red";
inline constexpr const char* kGreenBall = "test/ball/green";
inline constexpr const char* kBlueBall = "test/ball/blue";
inline constexpr const char* kPanel = "test/panel";
inline constexpr const char* kButton = "test/button";
inline constexpr const char* kCoin = "test/coin";

inline void RegisterTestSprites() {
    namespace paint = engine::Paint;
    for (const TestBall& ball : kBalls)
        engine::Sprites::Register(ball.sprite, [color = ball.color] {
            engine::Image image = paint::Blank(kBallSize);
            paint::FillSphere(image, paint::Mid(kBallSize), kBallSize * 0.47f, color);
            return image;
        });
    engine::Sprites::Register(kPanel, [] { return paint::Panel({0.96f, 0.92f, 0.84f}, 96, 28); }, kBoxBorder);
    engine::Sprites::Register(kButton, [] { return paint::Panel({0.30f, 0.78f, 0.25f}, 96, 30); }, kBoxBorder);
    engine::Sprites::Register(kCoin, [] {
        engine::Image image = paint::Blank(96);
        paint::Circle(image, paint::Mid(96), 42, {0.85f, 0.6f, 0.1f});
        paint::Circle(image, paint::Mid(96), 34, {0.98f, 0.78f, 0.16f});
        return image;
    });
}

}  // namespace render_test
