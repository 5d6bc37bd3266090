// The boosters: in-game ones (igb/...) and pre-game ones (pgb/...).

#include <cmath>
#include <cstddef>
#include <vector>

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtKit.h"

namespace Vorrendal::Art {

namespace {

// A disc of equal wedges whose colours repeat in palette order: 10 segments show each of the five
// hues twice. Keep to multiples of five, as with 11 the last wedge and the first would both be red
// and merge.
Image Rainbow(int segments) {
    Image image = Blank(kBubbleSize);
    const Vec2 m = Mid(kBubbleSize);
    const float r = kBubbleSize * 0.47f;
    for (int i = 0; i < segments; ++i) {
        const Color c = kBubbleColors[static_cast<size_t>(i) % kBubbleColors.size()].color;
        // One wedge's end is computed exactly as the next one's start, so neighbours share an
        // edge. With 5 segments, wedge 1 runs from 72 to 144 degrees.
        const float a0 = i * 2 * kPi / segments, a1 = (i + 1) * 2 * kPi / segments;
        std::vector<Vec2> wedge{m};
        // Nine points make eight straight pieces along the arc. At 5 segments each spans 9 degrees
        // and strays less than a fifth of a pixel from the true circle.
        for (int k = 0; k <= 8; ++k) {
            const float a = a0 + (a1 - a0) * k / 8;
            wedge.push_back(m + Vec2{std::cos(a), std::sin(a)} * r);
        }
        Polygon(image, wedge, c);
    }
    Circle(image, m + Vec2{-16, -18}, 12, {1, 1, 1, 0.45f});
    return image;
}

}  // namespace

void RegisterBoosters(ArtCatalogue& art) {
    art.Add("igb/ColorBomb", [] { return Rainbow(10); }, {});
    art.Add("igb/RainbowBubble", [] { return Rainbow(5); }, {});
    art.Add("igb/HorizontalBomb", [] { return RowBomb({0.5f, 0.15f, 0.5f}); }, {});
    art.Add("igb/TapAndBlast",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            Line(image, m + Vec2{-30, 40}, m + Vec2{14, -10}, 12, {0.55f, 0.35f, 0.2f});
            RoundRect(image, m + Vec2{-8, -52}, m + Vec2{48, -14}, 6, {0.6f, 0.62f, 0.66f});
            return image;
        },
        {});
    art.Add("igb/Beam",
        [] {
            Image image = Sphere({0.2f, 0.85f, 0.95f});
            const Vec2 m = Mid(kBubbleSize);
            Line(image, m + Vec2{0, 50}, m + Vec2{0, -50}, 14, {1, 1, 1, 0.85f});
            return image;
        },
        {});
    art.Add("igb/Hook",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            Line(image, m + Vec2{0, -56}, m + Vec2{0, 10}, 10, {0.6f, 0.62f, 0.66f});
            // The ring's centre is 18 left of the shaft and its radius is 18, so its right side
            // meets the shaft's lower end.
            FillShape(image,
                      [m](Vec2 p) {
                          const float ring = std::abs(CircleSdf(p, m + Vec2{-18, 10}, 18)) - 5;
                          // Above the centre, the larger of the two distances keeps only what lies
                          // right of it, which opens the hook at the upper left. A point 36 left
                          // of the middle and level with it is inside the band at about -2.4, but
                          // the cut gives 18, so it stays clear.
                          return p.y < m.y + 10 ? std::max(ring, m.x - 18 - p.x) : ring;
                      },
                      {0.6f, 0.62f, 0.66f});
            return image;
        },
        {});
    // The hook's claw in flight: two prongs opening upward from a ring.
    art.Add("igb/HookClaw",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            const Color steel{0.62f, 0.64f, 0.7f};
            Ring(image, m + Vec2{0, 30}, 14, 6, steel);
            // The prongs start 12 above the ring's centre, within its stroke, so they join it
            // without a gap. The left and right pairs mirror each other; change them together.
            Line(image, m + Vec2{0, 18}, m + Vec2{-30, -22}, 10, steel);
            Line(image, m + Vec2{-30, -22}, m + Vec2{-14, -46}, 9, Shade(steel, 0.85f));
            Line(image, m + Vec2{0, 18}, m + Vec2{30, -22}, 10, steel);
            Line(image, m + Vec2{30, -22}, m + Vec2{14, -46}, 9, Shade(steel, 0.85f));
            return image;
        },
        {});
    // The tap-and-blast hammer that strikes the tapped bubble.
    art.Add("igb/Hammer",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            // The handle ends at -14, just inside the head's lower edge at -12, and the head drawn
            // over it hides the joint.
            Line(image, m + Vec2{0, 58}, m + Vec2{0, -14}, 14, {0.58f, 0.37f, 0.2f});
            RoundRect(image, m + Vec2{-44, -52}, m + Vec2{44, -12}, 8, {0.55f, 0.57f, 0.62f});
            // A lighter strip over the top 10 of the head's 40 pixels, sharing its upper edge and
            // sides.
            RoundRect(image, m + Vec2{-44, -52}, m + Vec2{44, -42}, 6, {0.75f, 0.77f, 0.82f});
            return image;
        },
        {});
    art.Add("pgb/ExtraBubbles",
        [] {
            Image image = Blank(kBubbleSize);
            // The centres are 40 apart with radii of 30, so the balls overlap by 20 and the blue
            // one, painted second, lies in front.
            FillSphere(image, {44, 74}, 30, kBubbleColors[0].color);
            FillSphere(image, {84, 74}, 30, kBubbleColors[2].color);
            // Both strokes of the plus cross at (88, 30), their shared midpoint, so move them as a
            // pair.
            Line(image, {88, 14}, {88, 46}, 8, kWhite);
            Line(image, {72, 30}, {104, 30}, 8, kWhite);
            return image;
        },
        {});
    art.Add("pgb/SuperSwap",
        [] {
            Image image = Sphere({0.3f, 0.7f, 0.95f});
            const Vec2 m = Mid(kBubbleSize);
            Arrow(image, m + Vec2{-30, -14}, m + Vec2{32, -14}, 7, kWhite);
            Arrow(image, m + Vec2{30, 16}, m + Vec2{-32, 16}, 7, kWhite);
            return image;
        },
        {});
    art.Add("pgb/ChargeFill",
        [] {
            Image image = Sphere({0.95f, 0.75f, 0.15f});
            const Vec2 m = Mid(kBubbleSize);
            // The bolt maps onto itself when turned half round: each corner has a partner with
            // both signs flipped, such as (8, -48) and (-8, 48), which keeps it centred on the
            // ball.
            Polygon(image, {m + Vec2{8, -48}, m + Vec2{-22, 6}, m + Vec2{0, 6}, m + Vec2{-8, 48}, m + Vec2{22, -6},
                            m + Vec2{0, -6}},
                    kWhite);
            return image;
        },
        {});
}

}  // namespace Vorrendal::Art
