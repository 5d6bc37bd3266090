/*
 * Paints the pictures that several sprite families share, on a fresh blank image or, for the two
 * switch glyphs, onto the image passed in. Shapes are placed in pixels from the middle with y
 * growing downward, and later shapes cover earlier ones, so the order of calls matters. AddIcon
 * wraps a drawing function in a painter that supplies the blank image.
 */
#include "game/art/ArtKit.h"

#include <cmath>
#include <utility>

#include "game/art/ArtCatalogue.h"

namespace Vorrendal::Art {

Image Sphere(Color c) {
    Image image = Blank(kBubbleSize);
    FillSphere(image, Mid(kBubbleSize), kBubbleSize * 0.47f, c);
    return image;
}

Image BombBody(Color body) {
    Image image = Blank(kBubbleSize);
    const Vec2 m = Mid(kBubbleSize);
    // The fuse goes first so the body hides its lower end, which lies about 46 pixels from the
    // body's centre, inside the radius of 48.
    Line(image, m + Vec2{18, -36}, m + Vec2{34, -56}, 6, {0.6f, 0.45f, 0.3f});
    Circle(image, m + Vec2{36, -58}, 6, {1.0f, 0.7f, 0.1f});
    FillSphere(image, m + Vec2{0, 6}, 48, body);
    return image;
}

Image RowBomb(Color body) {
    Image image = BombBody(body);
    // The same 6 pixel drop as the body in BombBody, or the arrows would sit off centre.
    const Vec2 m = Mid(kBubbleSize) + Vec2{0, 6};
    Arrow(image, m, m + Vec2{40, 0}, 7, kWhite);
    Arrow(image, m, m + Vec2{-40, 0}, 7, kWhite);
    return image;
}

// An outline-only star is a slot still to earn: a dim body under a rim drawn inside the edge,
// bold enough to stay readable at the map's small size and on light, grey, green or dark ground.
Image Star(Color fill, bool outlineOnly) {
    Image image = Blank(kIconSize);
    const auto pts = StarPoints(Mid(kIconSize), kIconSize * 0.47f, kIconSize * 0.2f);
    if (outlineOnly) {
        constexpr float kRim = 6;
        Polygon(image, pts, {0.1f, 0.08f, 0.14f, 0.45f});
        // Turns the filled star into a band: distances 0 and -6 both give 0 and -3 gives -3, so
        // the rim takes up the outer 6 pixels and never widens the star.
        FillShape(image, [pts](Vec2 p) { return std::abs(PolygonSdf(p, pts) + kRim / 2) - kRim / 2; }, fill);
    } else {
        Polygon(image, pts, fill);
    }
    return image;
}

namespace {

void Speaker(Image& image) {
    const Vec2 m = Mid(kIconSize);
    Polygon(image, {m + Vec2{-34, -12}, m + Vec2{-18, -12}, m + Vec2{4, -32}, m + Vec2{4, 32}, m + Vec2{-18, 12},
                    m + Vec2{-34, 12}},
            kWhite);
}

void Note(Image& image) {
    const Vec2 m = Mid(kIconSize);
    Circle(image, m + Vec2{-14, 24}, 12, kWhite);
    Line(image, m + Vec2{-4, 24}, m + Vec2{-4, -32}, 6, kWhite);
    Line(image, m + Vec2{-4, -32}, m + Vec2{22, -22}, 6, kWhite);
}

void Strike(Image& image) { Line(image, {14, 14}, {82, 82}, 9, {0.9f, 0.15f, 0.15f}); }

}  // namespace

void SoundGlyph(Image& image, bool on) {
    Speaker(image);
    if (on)
        Ring(image, Mid(kIconSize) + Vec2{4, 0}, 22, 5, kWhite);
    else
        Strike(image);
}

void MusicGlyph(Image& image, bool on) {
    Note(image);
    if (!on) Strike(image);
}

void AddIcon(ArtCatalogue& art, std::string name, std::function<void(Image&)> draw) {
    art.Add(std::move(name), [draw = std::move(draw)] {
        Image image = Blank(kIconSize);
        draw(image);
        return image;
    });
}

}  // namespace Vorrendal::Art
