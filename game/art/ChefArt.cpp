// The chef (chef/...), standing and cheering.

#include <cmath>

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtKit.h"

namespace Vorrendal::Art {

namespace {

// A tall white hat over a round face, in a white jacket; cheering, the arms go up.
Image Chef(bool cheering) {
    Image image(128, 160);
    const Color skin{0.98f, 0.82f, 0.68f};
    const Color jacket{0.96f, 0.96f, 0.98f};
    RoundRect(image, {30, 100}, {98, 158}, 18, jacket);
    RoundRect(image, {58, 108}, {70, 150}, 4, {0.85f, 0.2f, 0.2f});
    if (cheering) {
        Line(image, {34, 110}, {14, 70}, 14, jacket);
        Line(image, {94, 110}, {114, 70}, 14, jacket);
    } else {
        Line(image, {34, 112}, {20, 146}, 14, jacket);
        Line(image, {94, 112}, {108, 146}, 14, jacket);
    }
    Circle(image, {64, 76}, 28, skin);
    Circle(image, {54, 72}, 4, kDark);
    Circle(image, {74, 72}, 4, kDark);
    FillShape(image, [](Vec2 p) { return p.y < 84 ? 1e3f : std::abs(CircleSdf(p, {64, 80}, 10)) - 2.5f; }, kDark);
    RoundRect(image, {40, 38}, {88, 52}, 5, kWhite);
    Circle(image, {48, 28}, 14, kWhite);
    Circle(image, {64, 22}, 16, kWhite);
    Circle(image, {80, 28}, 14, kWhite);
    return image;
}

}  // namespace

void RegisterChef(ArtCatalogue& art) {
    art.Add("chef/Chef", [] { return Chef(false); }, {});
    art.Add("chef/win", [] { return Chef(true); }, {});
}

}  // namespace Vorrendal::Art
