// Effects and decorations: the rays behind a win (fx/...) and the leaf with its face (leaf/...).

#include <cmath>

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtKit.h"

namespace Vorrendal::Art {

void RegisterEffects(ArtCatalogue& art) {
    art.Add("fx/rays",
        [] {
            Image image = Blank(256);
            const Vec2 m = Mid(256);
            for (int k = 0; k < 12; ++k) {
                // The twelve wedges start 30 degrees apart and each is kPi / 14, about 12.9
                // degrees, wide, which leaves gaps of about 17.1 degrees. A wedge wider than kPi /
                // 6 would overlap its neighbour and show a denser strip there.
                const float a = k * kPi / 6;
                const float b = a + kPi / 14;
                Polygon(image, {m, m + Vec2{std::cos(a), std::sin(a)} * 126, m + Vec2{std::cos(b), std::sin(b)} * 126},
                        {1.0f, 0.9f, 0.5f, 0.45f});
            }
            return image;
        },
        {});
    art.Add("leaf/Leaf",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            Polygon(image, {m + Vec2{0, -54}, m + Vec2{40, -8}, m + Vec2{0, 54}, m + Vec2{-40, -8}}, {0.3f, 0.7f, 0.25f});
            Line(image, m + Vec2{0, -44}, m + Vec2{0, 44}, 4, {0.2f, 0.5f, 0.15f});
            return image;
        },
        {});
    art.Add("leaf/Mouth",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            // Points above the cut get a large distance, which counts as far outside, so only the
            // arc from 8 below the middle is painted: the bottom of a circle, a smile, in a stroke
            // 6 wide.
            FillShape(image, [m](Vec2 p) { return p.y < m.y + 8 ? 1e3f : std::abs(CircleSdf(p, m, 16)) - 3; }, kDark);
            return image;
        },
        {});
    art.Add("leaf/Tears",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            Circle(image, m + Vec2{-18, 4}, 6, {0.4f, 0.7f, 1.0f});
            Circle(image, m + Vec2{18, 4}, 6, {0.4f, 0.7f, 1.0f});
            return image;
        },
        {});
}

}  // namespace Vorrendal::Art
