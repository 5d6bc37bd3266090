// The special bubbles (special/...), and the rocket a fire cracker sends off.

#include <cmath>
#include <cstddef>

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtKit.h"

namespace Vorrendal::Art {

// Each entry pairs a sprite name with a painter lambda that captures nothing, so it can run after
// this function has returned. Painters build on BombBody, RowBomb, Sphere or a blank image, then
// draw over it in order, later shapes covering earlier ones.
void RegisterSpecials(ArtCatalogue& art) {
    art.Add("special/Bomb", [] { return BombBody(kDark); }, {});
    art.Add("special/HorizontalBomb", [] { return RowBomb({0.2f, 0.22f, 0.5f}); }, {});
    art.Add("special/DirectionalLineBlast",
        [] {
            Image image = Sphere({0.95f, 0.5f, 0.1f});
            const Vec2 m = Mid(kBubbleSize);
            // Image rows grow downwards, so running from +36 to -40 makes the arrow point up.
            Arrow(image, m + Vec2{0, 36}, m + Vec2{0, -40}, 8, kWhite);
            return image;
        },
        {});
    art.Add("special/FireCrackers",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            for (int i = -1; i <= 1; ++i) {
                // The bases stand 26 pixels apart and each body is 20 wide, which leaves 6 pixels
                // between crackers.
                const Vec2 base = m + Vec2{i * 26.0f, 40};
                RoundRect(image, base - Vec2{10, 76}, base + Vec2{10, 0}, 5, {0.9f, 0.12f, 0.12f});
                // Subtracting {-6, 90} moves 6 right and 90 up, so the fuse leans right and ends
                // 14 pixels above the body's top.
                Line(image, base - Vec2{0, 76}, base - Vec2{-6, 90}, 3, kGold);
            }
            return image;
        },
        {});
    art.Add("special/TintBomb",
        [] {
            // A pale sphere ringed by drops of every colour: it tints what it hits.
            Image image = Sphere({0.92f, 0.92f, 0.95f});
            const Vec2 m = Mid(kBubbleSize);
            for (size_t i = 0; i < kBubbleColors.size(); ++i) {
                // Steps of 72 degrees, turned back by 90 so that the first drop sits at the top.
                // The fixed 5 closes the ring evenly for five colours.
                const float a = static_cast<float>(i) * 2 * kPi / 5 - kPi / 2;
                Circle(image, m + Vec2{std::cos(a), std::sin(a)} * 34, 12, kBubbleColors[i].color);
            }
            return image;
        },
        {});
    art.Add("special/ColorBomb",
        [] {
            Image image = BombBody(kDark);
            // The ring's centre lies 6 pixels below the image's middle.
            const Vec2 m = Mid(kBubbleSize) + Vec2{0, 6};
            for (size_t i = 0; i < kBubbleColors.size(); ++i) {
                // No quarter turn here: the first dot sits to the right of the centre.
                const float a = static_cast<float>(i) * 2 * kPi / 5;
                Circle(image, m + Vec2{std::cos(a), std::sin(a)} * 26, 9, kBubbleColors[i].color);
            }
            return image;
        },
        {});
    art.Add("special/FireCrackers/Rocket",
        [] {
            Image image = Blank(64);
            RoundRect(image, {24, 14}, {40, 50}, 4, {0.9f, 0.2f, 0.2f});
            Polygon(image, {{24, 14}, {40, 14}, {32, 2}}, kGold);
            Polygon(image, {{26, 50}, {38, 50}, {32, 62}}, {1.0f, 0.6f, 0.1f});
            return image;
        },
        {});
}

}  // namespace Vorrendal::Art
