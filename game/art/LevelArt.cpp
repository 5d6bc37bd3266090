// What the level is played on: the kitchen backdrop (bg/...), the board's lines and the launcher's
// base (board/...).

#include <cmath>
#include <cstdint>

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtKit.h"
#include "game/art/SpriteAnchors.h"

namespace Vorrendal::Art {

void RegisterLevel(ArtCatalogue& art) {
    art.Add("bg/Sky", [] { return Gradient(8, 256, {0.45f, 0.70f, 0.95f}, {0.80f, 0.90f, 0.98f}); }, {});
    art.Add("bg/Main",
        [] {
            // Warm tiles, darker towards the launcher, with a faint grid so motion reads.
            Image image = Gradient(128, 256, {0.99f, 0.93f, 0.82f}, {0.86f, 0.68f, 0.52f});
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 128; ++x)
                    if (x % 32 == 0 || y % 32 == 0) {
                        Rgba8 c = image.At(x, y);
                        c.r = static_cast<uint8_t>(c.r * 0.93f);
                        c.g = static_cast<uint8_t>(c.g * 0.93f);
                        c.b = static_cast<uint8_t>(c.b * 0.93f);
                        image.Set(x, y, c);
                    }
            return image;
        },
        {});
    art.Add("board/TopLine", [] { return Gradient(16, 16, {0.55f, 0.34f, 0.18f}, {0.40f, 0.24f, 0.12f}); }, {});
    art.Add("board/TopLineBranch",
        [] {
            Image image = Blank(64);
            Line(image, {8, 56}, {56, 8}, 10, {0.45f, 0.30f, 0.16f});
            Circle(image, {44, 20}, 10, {0.35f, 0.70f, 0.30f});
            return image;
        },
        {});
    art.Add("board/BottomLine",
        [] {
            Image image(64, 8);
            for (int x = 0; x < 64; ++x)
                if (x % 16 < 10)
                    for (int y = 2; y < 6; ++y) image.Set(x, y, {230, 70, 60, 230});
            return image;
        },
        {});
    // The launcher's base: a ring the shot sits in, over a stand, in the HUD's colours.
    art.Add("board/Launcher",
        [] {
            Image image = Blank(LauncherBase::kSize);
            constexpr Color kBody{0.35f, 0.22f, 0.42f};
            const Vec2 ring = LauncherBase::kRing;
            Polygon(image, {{66, 130}, {126, 130}, {158, 172}, {34, 172}}, Shade(kBody, 0.75f));
            RoundRect(image, {22, 164}, {170, 190}, 10, Shade(kBody, 0.6f));
            RoundRect(image, {25, 166}, {167, 184}, 8, kBody);
            Circle(image, ring, 58, {0.10f, 0.07f, 0.14f, 0.55f});
            Ring(image, ring, 60, 14, Shade(kBody, 0.8f));
            Ring(image, ring, 54, 3, kGold);
            Ring(image, ring, 66, 2, Shade(kBody, 0.5f));
            return image;
        },
        {});
    // A preview ring on a bubble: bright, in dashes, so its spin shows.
    art.Add("board/AOERing",
        [] {
            Image image = Blank(128);
            const Vec2 m = Mid(128);
            Ring(image, m, 58, 4, {1, 1, 1, 0.55f});
            for (int i = 0; i < 8; ++i) {
                const float a = i * 2 * kPi / 8;
                const Vec2 from = m + Vec2{std::cos(a), std::sin(a)} * 58;
                const Vec2 to = m + Vec2{std::cos(a + 0.45f), std::sin(a + 0.45f)} * 58;
                Line(image, from, to, 9, i % 2 ? kGold : kWhite);
            }
            return image;
        },
        {});
    // On an empty cell: faint and whole, it stands still.
    art.Add("board/AOERingEmpty",
        [] {
            Image image = Blank(128);
            Ring(image, Mid(128), 56, 5, {1, 1, 1, 0.35f});
            Circle(image, Mid(128), 50, {1, 1, 1, 0.08f});
            return image;
        },
        {});
}

}  // namespace Vorrendal::Art
