// The blockers (blocker/...): iron, web, the flying bubble, and the chameleon plain and in
// each colour it takes.

#include <cmath>
#include <string>

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtKit.h"

namespace Vorrendal::Art {

// Every painter makes its own image when it runs and places shapes from the middle, 64 pixels from
// each side, so offsets have to stay below that.
void RegisterBlockers(ArtCatalogue& art) {
    art.Add("blocker/IronBubble",
        [] {
            Image image = Sphere({0.55f, 0.58f, 0.62f});
            const Vec2 m = Mid(kBubbleSize);
            for (int i = 0; i < 6; ++i) {
                // Steps of 60 degrees on a circle of radius 40: i = 1 lands about 20 right of the
                // middle and 35 below it.
                const float a = i * kPi / 3;
                Circle(image, m + Vec2{std::cos(a), std::sin(a)} * 40, 5, {0.3f, 0.32f, 0.35f});
            }
            return image;
        },
        {});
    art.Add("blocker/SpiderWeb",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            for (int i = 0; i < 8; ++i) {
                const float a = i * kPi / 4;
                Line(image, m, m + Vec2{std::cos(a), std::sin(a)} * 60, 2.5f, {1, 1, 1, 0.9f});
            }
            // The outermost ring stops at 54, so the spokes, 60 long, stick out past it.
            for (float r : {18.0f, 36.0f, 54.0f}) Ring(image, m, r, 2.5f, {1, 1, 1, 0.9f});
            return image;
        },
        {});
    art.Add("blocker/Chameleon",
        [] {
            Image image = Sphere({0.45f, 0.75f, 0.35f});
            Circle(image, Mid(kBubbleSize) + Vec2{18, -16}, 12, kWhite);
            Circle(image, Mid(kBubbleSize) + Vec2{20, -16}, 6, kDark);
            return image;
        },
        {});
    art.Add("blocker/FlyingBubble",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            // Wings come before the ball: their inner corners are about 21 pixels from the middle,
            // and the ball of radius 40 hides them.
            Polygon(image, {m + Vec2{-20, -5}, m + Vec2{-62, -40}, m + Vec2{-50, 10}}, kWhite);
            Polygon(image, {m + Vec2{20, -5}, m + Vec2{62, -40}, m + Vec2{50, 10}}, kWhite);
            FillSphere(image, m, 40, {0.95f, 0.55f, 0.2f});
            return image;
        },
        {});
    // Gives names such as "blocker/Chameleon/Red". The colour is captured by value because the
    // painter is kept after the loop.
    for (const NamedColor& c : kBubbleColors) {
        // The chameleon shows its current colour under a scaly pattern and an eye.
        art.Add(std::string("blocker/Chameleon/") + c.name,
            [col = c.color] {
                Image image = Sphere(col);
                const Vec2 m = Mid(kBubbleSize);
                // Radii 14, 28 and 42 around a point 18 below the middle, so the largest reaches
                // 60 down, just about the ball's own radius.
                for (int i = 0; i < 3; ++i)
                    Ring(image, m + Vec2{0, 18.0f}, 14.0f + 14.0f * i, 3, Color{0, 0, 0, 0.25f});
                // The eye follows the rings, since the largest one passes through this spot and
                // would darken it.
                Circle(image, m + Vec2{18, -16}, 12, kWhite);
                Circle(image, m + Vec2{20, -16}, 6, kDark);
                return image;
            },
            {});
    }
}

}  // namespace Vorrendal::Art
