#pragma once
// What the game's sprite families share: the two sprite sizes, the palette, the five bubble
// colours, and the pictures more than one family draws. Art code speaks in the engine's painting
// toolkit, so it is open in this namespace.

#include <array>
#include <functional>
#include <numbers>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Painting.h"
#include "engine/render/Sprites.h"

namespace Vorrendal {
class ArtCatalogue;
}

namespace Vorrendal::Art {

using engine::Color;
using engine::Image;
using engine::Rgba8;
using engine::SpriteBorder;
using engine::Vec2;
using namespace engine::Paint;

inline constexpr int kBubbleSize = 128;  // 1.28 world units at 100 pixels per unit
inline constexpr int kIconSize = 96;
inline constexpr float kPi = std::numbers::pi_v<float>;

struct NamedColor {
    const char* name;
    Color color;
};

// Five hues far apart, so bubbles read at a glance (and in tests).
inline constexpr std::array<NamedColor, 5> kBubbleColors{{
    {"Red", {0.92f, 0.16f, 0.16f}},
    {"Green", {0.18f, 0.80f, 0.22f}},
    {"Blue", {0.16f, 0.40f, 0.96f}},
    {"Purple", {0.66f, 0.22f, 0.86f}},
    {"Yellow", {0.98f, 0.86f, 0.12f}},
}};

inline constexpr Color kWhite{1, 1, 1};
inline constexpr Color kDark{0.12f, 0.12f, 0.14f};
inline constexpr Color kGold{0.98f, 0.78f, 0.16f};

// A lit ball of bubble size.
Image Sphere(Color c);
// A round bomb with a lit fuse, and the one that clears its row (arrows both ways).
Image BombBody(Color body);
Image RowBomb(Color body);
// An outline-only star is a slot still to earn.
Image Star(Color fill, bool outlineOnly);
// The sound and music switches' white glyphs on an icon-sized image: a speaker with a sound
// wave, or a note; switched off, a red stroke across either.
void SoundGlyph(Image& image, bool on);
void MusicGlyph(Image& image, bool on);

// An icon-sized sprite drawn by `draw` on a clear image.
void AddIcon(ArtCatalogue& art, std::string name, std::function<void(Image&)> draw);

}  // namespace Vorrendal::Art
