// The screens' and popups' own pieces (ui/...): panels, plates, buttons, the progress bar, stars,
// the pause popup's switches and the map's golden pin. Some draw as an icon does.

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtKit.h"

namespace Vorrendal::Art {

void RegisterUi(ArtCatalogue& art) {
    // 96 x 96 boxes with 32-pixel corners: slicing keeps the rounding at any size.
    constexpr SpriteBorder kBorder{32, 32, 32, 32};
    art.Add("ui/panel", [] { return Panel({0.96f, 0.92f, 0.84f}, 96, 28); }, kBorder);
    // A dark plate under light text wherever the ground behind is busy or light.
    art.Add("ui/plate", [] { return Panel({0.24f, 0.16f, 0.30f}, 96, 28); }, kBorder);
    const std::array<std::pair<const char*, Color>, 4> buttons{{
        {"green", {0.30f, 0.78f, 0.25f}},
        {"blue", {0.20f, 0.52f, 0.95f}},
        {"red", {0.90f, 0.24f, 0.20f}},
        {"grey", {0.62f, 0.62f, 0.64f}},
    }};
    for (const auto& [name, color] : buttons)
        art.Add(std::string("ui/button/") + name, [c = color] { return Panel(c, 96, 30); }, kBorder);
    // The HUD's score bar, painted at the size it is drawn: filling cuts it, so it never stretches.
    art.Add("ui/ProgressBar",
        [] {
            Image image(330, 30);
            RoundRect(image, {0, 0}, {330, 30}, 14, {0.25f, 0.16f, 0.3f});
            RoundRect(image, {3, 3}, {327, 27}, 11, {0.98f, 0.78f, 0.16f});
            RoundRect(image, {7, 5}, {323, 13}, 4, {1.0f, 0.9f, 0.55f});
            return image;
        },
        {});
    art.Add("ui/star/golden",
        [] {
            Image image = Star({0.85f, 0.55f, 0.05f}, false);
            const auto pts = StarPoints(Mid(kIconSize), kIconSize * 0.36f, kIconSize * 0.15f);
            Polygon(image, pts, kGold);
            return image;
        },
        {});
    // The pause popup's switches: white glyphs on blue buttons, like its help button.
    const auto switchButton = [&](const char* name, std::function<void(Image&)> draw) {
        AddIcon(art, name, [draw = std::move(draw)](Image& i) {
            RoundRect(i, {2, 2}, {94, 94}, 18, Shade({0.20f, 0.52f, 0.95f}, 0.6f));
            RoundRect(i, {5, 5}, {91, 89}, 15, {0.20f, 0.52f, 0.95f});
            draw(i);
        });
    };
    switchButton("ui/sound/on", [](Image& i) { SoundGlyph(i, true); });
    switchButton("ui/sound/off", [](Image& i) { SoundGlyph(i, false); });
    switchButton("ui/music/on", [](Image& i) { MusicGlyph(i, true); });
    switchButton("ui/music/off", [](Image& i) { MusicGlyph(i, false); });
    AddIcon(art, "ui/pin/golden", [](Image& i) {
        Circle(i, {48, 34}, 26, kGold);
        Circle(i, {48, 34}, 12, {0.85f, 0.55f, 0.05f});
        Polygon(i, {{34, 52}, {62, 52}, {48, 92}}, kGold);
    });
    art.Alias("ui/star/empty", "icon/star_empty");
    art.Alias("ui/star/full", "icon/star_full");
    art.Alias("ui/gem", "icon/gem");
    art.Alias("ui/piggy", "icon/piggy");
}

}  // namespace Vorrendal::Art
