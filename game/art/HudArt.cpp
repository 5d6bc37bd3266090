// The level screen's HUD (ui/...): the top bar, its round buttons and goal badges, the shots
// counter's bubble, the letter box, and the hand and ring of a hint.

#include <functional>
#include <utility>

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtKit.h"

namespace Vorrendal::Art {

void RegisterHud(ArtCatalogue& art) {
    // Painted at the bar's own height, so its rounded ends show one to one on a full-size screen
    // and only its middle stretches across.
    art.Add("ui/TopBar", [] { return Panel({0.35f, 0.22f, 0.42f}, 240, 180, 56); }, {80, 80, 90, 90});
    // The shots counter's bubble, at the size the counter draws it.
    art.Add("ui/ShotsBubble",
        [] {
            Image image = Blank(64);
            FillSphere(image, Mid(64), 29, {0.45f, 0.75f, 1.0f});
            return image;
        },
        {});
    art.Add("ui/LetterBox", [] { return Image(4, 4, {0, 0, 0, 255}); }, {});
    art.Add("ui/button", [] { return Panel({0.30f, 0.78f, 0.25f}, 96, 30); }, {32, 32, 32, 32});
    const auto round = [&](const char* name, Color base, std::function<void(Image&)> draw) {
        art.Add(name,
            [base, draw = std::move(draw)] {
                Image image = Blank(kIconSize);
                Circle(image, Mid(kIconSize), 46, Shade(base, 0.6f));
                Circle(image, Mid(kIconSize), 42, base);
                draw(image);
                return image;
            },
            {});
    };
    const Vec2 m = Mid(kIconSize);
    round("ui/Pause", {0.95f, 0.55f, 0.15f}, [](Image& i) {
        RoundRect(i, {32, 26}, {44, 70}, 3, kWhite);
        RoundRect(i, {52, 26}, {64, 70}, 3, kWhite);
    });
    round("ui/Swap", {0.30f, 0.55f, 0.90f}, [m](Image& i) {
        Arrow(i, m + Vec2{-22, -12}, m + Vec2{24, -12}, 8, kWhite);
        Arrow(i, m + Vec2{22, 12}, m + Vec2{-24, 12}, 8, kWhite);
    });
    round("ui/Booster", {0.55f, 0.35f, 0.75f}, [m](Image& i) {
        Polygon(i, StarPoints(m, 28, 12), kGold);
    });
    round("ui/GoalClear", {0.92f, 0.16f, 0.16f}, [m](Image& i) { FillSphere(i, m, 30, {0.92f, 0.16f, 0.16f}); });
    round("ui/GoalRecipe", {0.95f, 0.75f, 0.35f}, [](Image& i) {
        RoundRect(i, {28, 22}, {68, 74}, 6, kWhite);
        Line(i, {36, 38}, {60, 38}, 5, kDark);
        Line(i, {36, 52}, {60, 52}, 5, kDark);
    });
    round("ui/GoalBird", {0.30f, 0.60f, 0.95f}, [](Image& i) {
        Polygon(i, {{62, 44}, {80, 50}, {62, 56}}, {0.98f, 0.7f, 0.1f});
        Circle(i, {54, 42}, 6, kWhite);
        Circle(i, {55, 42}, 3, kDark);
    });
    art.Alias("ui/Hand", "icon/hand");
    art.Add("ui/TouchRing",
        [] {
            Image image = Blank(kIconSize);
            Ring(image, Mid(kIconSize), 40, 6, {1, 1, 1, 0.9f});
            return image;
        },
        {});
}

}  // namespace Vorrendal::Art
