// The icons of screens, popups and the map (icon/...).

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtKit.h"
#include "game/art/SpriteAnchors.h"

namespace Vorrendal::Art {

namespace {

// Painted from the back forwards: the lid overlaps the top of the body by 4, and the clasp lies
// across that joint, so it has to come last. The lid's colour is all that tells one chest from
// another.
Image Chest(Color lid) {
    Image image = Blank(kIconSize);
    RoundRect(image, {12, 40}, {84, 84}, 6, {0.6f, 0.36f, 0.16f});
    RoundRect(image, {10, 18}, {86, 44}, 10, lid);
    RoundRect(image, {42, 36}, {54, 54}, 3, kGold);
    return image;
}

// A hand seen from its back, pointing with its index finger: the finger forward from the side of
// the fist, the other three folded, the thumb along the fist. Each part is outlined, so the hand
// reads on the light floor as well as on the dark bar. Drawn upright in a frame that starts at
// the fingertip (x across the hand, y back towards the wrist, in pixels of a 120-pixel hand),
// then turned the way it points and scaled to its size.
Image HandPointing() {
    using Hand = PointingHand;
    const int size = Hand::kSize;
    const float scale = static_cast<float>(size) / 120.0f;
    Image image(size, size);
    // Two unit axes at right angles turn the hand: back runs from the fingertip to the wrist,
    // across is a quarter turn from it. For a hand pointing straight up they are {0, 1} and {1,
    // 0}, which leaves the drawing unturned.
    const Vec2 back = -Hand::kPointing / Hand::kPointing.Length();
    const Vec2 across{back.y, -back.x};
    // Goes from image to hand, the reverse of drawing: takes the pixel relative to the fingertip,
    // undoes the scale, then projects it on the two axes.
    const auto local = [back, across, scale](Vec2 p) {
        const Vec2 d = (p - Hand::kTip) / scale;
        return Vec2{d.Dot(across), d.Dot(back)};
    };
    // The shape's distance comes in hand units, so it is multiplied by scale to get image pixels.
    // Taking kOutline off after that grows the shape by 3 pixels whatever the hand's size. The
    // fill then covers all but that rim.
    const auto part = [&](auto shape, Color fill) {
        constexpr float kOutline = 3;
        constexpr Color kLine{0.52f, 0.30f, 0.20f};
        FillShape(image, [&](Vec2 p) { return shape(local(p)) * scale - kOutline; }, kLine);
        FillShape(image, [&](Vec2 p) { return shape(local(p)) * scale; }, fill);
    };
    constexpr Color kSkin{0.99f, 0.84f, 0.70f};
    constexpr Color kFolded{0.95f, 0.76f, 0.62f};
    // The order is the layering, from the cuff up to the thumb: each part's outline is drawn over
    // the parts before it, which is what separates the fingers from the fist.
    part([](Vec2 q) { return RoundRectSdf(q, {-12, 82}, {46, 96}, 5); }, {0.45f, 0.70f, 0.95f});
    part([](Vec2 q) { return RoundRectSdf(q, {-8, 38}, {46, 86}, 15); }, kSkin);
    for (const Vec2 knuckle : {Vec2{16, 42}, Vec2{28, 43}, Vec2{39, 46}})
        part([knuckle](Vec2 q) { return CircleSdf(q, knuckle, 8); }, kFolded);
    // The segment starts at y 10 with radius 10, so the round end of the finger touches y 0,
    // exactly at Hand::kTip.
    part([](Vec2 q) { return SegmentSdf(q, {0, 10}, {0, 48}, 10); }, kSkin);
    part([](Vec2 q) { return SegmentSdf(q, {-5, 72}, {-13, 52}, 8); }, kSkin);
    return image;
}

// The signal fan: a dot and three arcs opening upwards; off, greyed and struck through in red.
void WifiGlyph(Image& image, bool connected) {
    const Vec2 base{48, 80};
    const Color color = connected ? kWhite : Color{0.55f, 0.55f, 0.6f};
    Circle(image, base, 7, color);
    // Each stroke is 10 wide, so the arcs cover radii 19 to 29, 39 to 49 and 59 to 69, with gaps
    // of 10 between them. Image y grows downwards, hence the minus sign in the test for up.
    for (const float radius : {24.0f, 44.0f, 64.0f}) {
        FillShape(image,
                  [base, radius](Vec2 p) {
                      const Vec2 d = p - base;
                      // Only the quarter turn around straight up.
                      if (-d.y < std::abs(d.x)) return 1e3f;
                      return std::abs(std::sqrt(d.x * d.x + d.y * d.y) - radius) - 5;
                  },
                  color);
    }
    // Drawn last so that the stroke lies over the arcs.
    if (!connected) Line(image, {16, 16}, {80, 80}, 10, {0.92f, 0.2f, 0.2f});
}

}  // namespace

void RegisterIcons(ArtCatalogue& art) {
    // Adds the "icon/" prefix and lets a painter draw on an image it is given. Painters that make
    // and return their own image, such as Star and Chest, go to art.Add directly with the full
    // name.
    const auto icon = [&](const char* name, std::function<void(Image&)> draw) {
        AddIcon(art, std::string("icon/") + name, std::move(draw));
    };
    // The painters capture this by value, so they keep no reference to a local of this function
    // once it returns.
    const Vec2 m = Mid(kIconSize);
    icon("close", [](Image& i) {
        Line(i, {22, 22}, {74, 74}, 14, kWhite);
        Line(i, {74, 22}, {22, 74}, 14, kWhite);
    });
    icon("settings", [m](Image& i) {
        // Eight spokes of length 40, 45 degrees apart; the disc of radius 30 hides their inner
        // part, so only the ends stick out as the teeth of a gear.
        for (int k = 0; k < 8; ++k) {
            const float a = k * kPi / 4;
            Line(i, m, m + Vec2{std::cos(a), std::sin(a)} * 40, 14, kWhite);
        }
        Circle(i, m, 30, kWhite);
        FillShape(i, [m](Vec2 p) { return CircleSdf(p, m, 12); }, kDark);
    });
    icon("sound_on", [](Image& i) { SoundGlyph(i, true); });
    icon("sound_off", [](Image& i) { SoundGlyph(i, false); });
    icon("music_on", [](Image& i) { MusicGlyph(i, true); });
    icon("music_off", [](Image& i) { MusicGlyph(i, false); });
    icon("play", [m](Image& i) { Polygon(i, {m + Vec2{-24, -34}, m + Vec2{36, 0}, m + Vec2{-24, 34}}, kWhite); });
    icon("pause", [](Image& i) {
        RoundRect(i, {24, 16}, {42, 80}, 4, kWhite);
        RoundRect(i, {54, 16}, {72, 80}, 4, kWhite);
    });
    icon("help", [m](Image& i) {
        FillShape(i,
                  [m](Vec2 p) {
                      // A ring with its lower left cut away makes the hook of the question mark.
                      // Its stroke reaches 6 below the middle, where the stem, starting at 4
                      // below, joins it.
                      const float arc = std::abs(CircleSdf(p, m + Vec2{0, -14}, 20)) - 6;
                      return p.y > m.y - 6 && p.x < m.x ? 1e3f : arc;
                  },
                  kWhite);
        Line(i, m + Vec2{0, 4}, m + Vec2{0, 18}, 12, kWhite);
        Circle(i, m + Vec2{0, 36}, 7, kWhite);
    });
    icon("life", [](Image& i) {
        Circle(i, {34, 36}, 22, {0.92f, 0.18f, 0.3f});
        Circle(i, {62, 36}, 22, {0.92f, 0.18f, 0.3f});
        // The triangle closes the two discs into a heart; all three share one colour, so the
        // overlaps do not show.
        Polygon(i, {{13, 44}, {83, 44}, {48, 86}}, {0.92f, 0.18f, 0.3f});
    });
    icon("gem", [](Image& i) {
        Polygon(i, {{26, 18}, {70, 18}, {88, 40}, {48, 86}, {8, 40}}, {0.2f, 0.85f, 0.6f});
        Polygon(i, {{26, 18}, {70, 18}, {60, 40}, {36, 40}}, {0.6f, 1.0f, 0.85f});
    });
    icon("coin", [m](Image& i) {
        Circle(i, m, 42, {0.85f, 0.6f, 0.1f});
        Circle(i, m, 34, kGold);
    });
    art.Add("icon/star_full", [] { return Star(kGold, false); }, {});
    art.Add("icon/star_empty", [] { return Star({0.55f, 0.55f, 0.6f}, true); }, {});
    icon("lock", [m](Image& i) {
        // The body is painted after the ring and hides its lower part, which leaves the shackle.
        Ring(i, m + Vec2{0, -12}, 20, 8, kWhite);
        RoundRect(i, {20, 42}, {76, 86}, 8, kGold);
    });
    icon("tick", [](Image& i) {
        Line(i, {16, 50}, {38, 74}, 14, {0.3f, 0.85f, 0.3f});
        Line(i, {38, 74}, {82, 22}, 14, {0.3f, 0.85f, 0.3f});
    });
    icon("plus", [m](Image& i) {
        Circle(i, m, 44, {0.3f, 0.78f, 0.25f});
        Line(i, m - Vec2{24, 0}, m + Vec2{24, 0}, 12, kWhite);
        Line(i, m - Vec2{0, 24}, m + Vec2{0, 24}, 12, kWhite);
    });
    art.Add("icon/chest_1", [] { return Chest({0.7f, 0.45f, 0.2f}); }, {});
    art.Add("icon/chest_2", [] { return Chest({0.72f, 0.74f, 0.8f}); }, {});
    art.Add("icon/chest_3", [] { return Chest(kGold); }, {});
    icon("bird", [](Image& i) {
        Circle(i, {44, 54}, 30, {0.3f, 0.6f, 0.95f});
        Polygon(i, {{72, 46}, {92, 52}, {72, 60}}, {0.98f, 0.7f, 0.1f});
        Circle(i, {58, 44}, 6, kWhite);
        Circle(i, {59, 44}, 3, kDark);
    });
    art.Add("icon/hand", HandPointing, {});
    icon("ring", [m](Image& i) {
        Ring(i, m + Vec2{0, 8}, 28, 8, kGold);
        Polygon(i, {m + Vec2{0, -44}, m + Vec2{12, -28}, m + Vec2{0, -16}, m + Vec2{-12, -28}}, {0.7f, 0.9f, 1.0f});
    });
    icon("piggy", [m](Image& i) {
        Circle(i, m + Vec2{0, 6}, 36, {0.98f, 0.6f, 0.7f});
        Polygon(i, {{26, 20}, {40, 6}, {44, 26}}, {0.98f, 0.6f, 0.7f});
        RoundRect(i, {62, 32}, {88, 56}, 10, {0.95f, 0.45f, 0.58f});
        RoundRect(i, {38, 16}, {58, 22}, 3, kDark);
    });
    icon("wifiConnected", [](Image& i) { WifiGlyph(i, true); });
    icon("wifiDisconnected", [](Image& i) { WifiGlyph(i, false); });
}

}  // namespace Vorrendal::Art
