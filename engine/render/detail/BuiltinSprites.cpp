#include "engine/render/detail/BuiltinSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <numbers>
#include <utility>

#include "engine/render/Painting.h"

namespace engine::detail {

namespace {

using namespace engine::Paint;

constexpr int kBubbleSize = 128;  // 1.28 world units at 100 pixels per unit
constexpr int kIconSize = 96;
constexpr float kPi = std::numbers::pi_v<float>;

struct NamedColor {
    const char* name;
    Color color;
};

// Five hues far apart, so bubbles read at a glance (and in tests).
constexpr std::array<NamedColor, 5> kBubbleColors{{
    {"Red", {0.92f, 0.16f, 0.16f}},
    {"Green", {0.18f, 0.80f, 0.22f}},
    {"Blue", {0.16f, 0.40f, 0.96f}},
    {"Purple", {0.66f, 0.22f, 0.86f}},
    {"Yellow", {0.98f, 0.86f, 0.12f}},
}};

constexpr Color kWhite{1, 1, 1};
constexpr Color kDark{0.12f, 0.12f, 0.14f};
constexpr Color kGold{0.98f, 0.78f, 0.16f};

Image Sphere(Color c) {
    Image image = Blank(kBubbleSize);
    FillSphere(image, Mid(kBubbleSize), kBubbleSize * 0.47f, c);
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
        FillShape(image, [pts](Vec2 p) { return std::abs(PolygonSdf(p, pts) + kRim / 2) - kRim / 2; }, fill);
    } else {
        Polygon(image, pts, fill);
    }
    return image;
}

void Bubbles(const RegisterSprite& add) {
    // The aim ghost: a light, see-through disc with a solid rim, tinted with the colour in play.
    add("bubble/Ghost",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            Circle(image, m, kBubbleSize * 0.45f, {1, 1, 1, 0.6f});
            Ring(image, m, kBubbleSize * 0.45f, 8, kWhite);
            return image;
        },
        {});
    for (const NamedColor& c : kBubbleColors) {
        add(std::string("bubble/") + c.name, [col = c.color] { return Sphere(col); }, {});
        // The chameleon shows its current colour under a scaly pattern and an eye.
        add(std::string("blocker/Chameleon/") + c.name,
            [col = c.color] {
                Image image = Sphere(col);
                const Vec2 m = Mid(kBubbleSize);
                for (int i = 0; i < 3; ++i)
                    Ring(image, m + Vec2{0, 18.0f}, 14.0f + 14.0f * i, 3, Color{0, 0, 0, 0.25f});
                Circle(image, m + Vec2{18, -16}, 12, kWhite);
                Circle(image, m + Vec2{20, -16}, 6, kDark);
                return image;
            },
            {});
    }
}

void Covers(const RegisterSprite& add) {
    add("cover/Ice",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            Circle(image, m, kBubbleSize * 0.49f, {0.75f, 0.92f, 1.0f, 0.55f});
            Ring(image, m, kBubbleSize * 0.46f, 5, {0.9f, 0.98f, 1.0f, 0.9f});
            Line(image, m + Vec2{-30, -10}, m + Vec2{-10, -30}, 5, {1, 1, 1, 0.8f});
            return image;
        },
        {});
    add("cover/Cloud",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            for (Vec2 o : {Vec2{-26, 8}, Vec2{0, -10}, Vec2{26, 8}, Vec2{-10, 20}, Vec2{14, 22}})
                Circle(image, m + o, 28, {0.96f, 0.97f, 1.0f, 0.95f});
            return image;
        },
        {});
}

void Blockers(const RegisterSprite& add) {
    add("blocker/IronBubble",
        [] {
            Image image = Sphere({0.55f, 0.58f, 0.62f});
            const Vec2 m = Mid(kBubbleSize);
            for (int i = 0; i < 6; ++i) {
                const float a = i * kPi / 3;
                Circle(image, m + Vec2{std::cos(a), std::sin(a)} * 40, 5, {0.3f, 0.32f, 0.35f});
            }
            return image;
        },
        {});
    add("blocker/SpiderWeb",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            for (int i = 0; i < 8; ++i) {
                const float a = i * kPi / 4;
                Line(image, m, m + Vec2{std::cos(a), std::sin(a)} * 60, 2.5f, {1, 1, 1, 0.9f});
            }
            for (float r : {18.0f, 36.0f, 54.0f}) Ring(image, m, r, 2.5f, {1, 1, 1, 0.9f});
            return image;
        },
        {});
    add("blocker/Chameleon",
        [] {
            Image image = Sphere({0.45f, 0.75f, 0.35f});
            Circle(image, Mid(kBubbleSize) + Vec2{18, -16}, 12, kWhite);
            Circle(image, Mid(kBubbleSize) + Vec2{20, -16}, 6, kDark);
            return image;
        },
        {});
    add("blocker/FlyingBubble",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            Polygon(image, {m + Vec2{-20, -5}, m + Vec2{-62, -40}, m + Vec2{-50, 10}}, kWhite);
            Polygon(image, {m + Vec2{20, -5}, m + Vec2{62, -40}, m + Vec2{50, 10}}, kWhite);
            FillSphere(image, m, 40, {0.95f, 0.55f, 0.2f});
            return image;
        },
        {});
}

Image BombBody(Color body) {
    Image image = Blank(kBubbleSize);
    const Vec2 m = Mid(kBubbleSize);
    Line(image, m + Vec2{18, -36}, m + Vec2{34, -56}, 6, {0.6f, 0.45f, 0.3f});
    Circle(image, m + Vec2{36, -58}, 6, {1.0f, 0.7f, 0.1f});
    FillSphere(image, m + Vec2{0, 6}, 48, body);
    return image;
}

// A bomb that clears its row: arrows both ways.
Image RowBomb(Color body) {
    Image image = BombBody(body);
    const Vec2 m = Mid(kBubbleSize) + Vec2{0, 6};
    Arrow(image, m, m + Vec2{40, 0}, 7, kWhite);
    Arrow(image, m, m + Vec2{-40, 0}, 7, kWhite);
    return image;
}

Image Rainbow(int segments) {
    Image image = Blank(kBubbleSize);
    const Vec2 m = Mid(kBubbleSize);
    const float r = kBubbleSize * 0.47f;
    for (int i = 0; i < segments; ++i) {
        const Color c = kBubbleColors[static_cast<size_t>(i) % kBubbleColors.size()].color;
        const float a0 = i * 2 * kPi / segments, a1 = (i + 1) * 2 * kPi / segments;
        std::vector<Vec2> wedge{m};
        for (int k = 0; k <= 8; ++k) {
            const float a = a0 + (a1 - a0) * k / 8;
            wedge.push_back(m + Vec2{std::cos(a), std::sin(a)} * r);
        }
        Polygon(image, wedge, c);
    }
    Circle(image, m + Vec2{-16, -18}, 12, {1, 1, 1, 0.45f});
    return image;
}

void Specials(const RegisterSprite& add) {
    add("special/Bomb", [] { return BombBody(kDark); }, {});
    add("special/HorizontalBomb", [] { return RowBomb({0.2f, 0.22f, 0.5f}); }, {});
    add("special/DirectionalLineBlast",
        [] {
            Image image = Sphere({0.95f, 0.5f, 0.1f});
            const Vec2 m = Mid(kBubbleSize);
            Arrow(image, m + Vec2{0, 36}, m + Vec2{0, -40}, 8, kWhite);
            return image;
        },
        {});
    add("special/FireCrackers",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            for (int i = -1; i <= 1; ++i) {
                const Vec2 base = m + Vec2{i * 26.0f, 40};
                RoundRect(image, base - Vec2{10, 76}, base + Vec2{10, 0}, 5, {0.9f, 0.12f, 0.12f});
                Line(image, base - Vec2{0, 76}, base - Vec2{-6, 90}, 3, kGold);
            }
            return image;
        },
        {});
    add("special/TintBomb",
        [] {
            // A pale sphere ringed by drops of every colour: it tints what it hits.
            Image image = Sphere({0.92f, 0.92f, 0.95f});
            const Vec2 m = Mid(kBubbleSize);
            for (size_t i = 0; i < kBubbleColors.size(); ++i) {
                const float a = static_cast<float>(i) * 2 * kPi / 5 - kPi / 2;
                Circle(image, m + Vec2{std::cos(a), std::sin(a)} * 34, 12, kBubbleColors[i].color);
            }
            return image;
        },
        {});
    add("special/ColorBomb",
        [] {
            Image image = BombBody(kDark);
            const Vec2 m = Mid(kBubbleSize) + Vec2{0, 6};
            for (size_t i = 0; i < kBubbleColors.size(); ++i) {
                const float a = static_cast<float>(i) * 2 * kPi / 5;
                Circle(image, m + Vec2{std::cos(a), std::sin(a)} * 26, 9, kBubbleColors[i].color);
            }
            return image;
        },
        {});
}

void Boosters(const RegisterSprite& add) {
    add("igb/ColorBomb", [] { return Rainbow(10); }, {});
    add("igb/RainbowBubble", [] { return Rainbow(5); }, {});
    add("igb/HorizontalBomb", [] { return RowBomb({0.5f, 0.15f, 0.5f}); }, {});
    add("igb/TapAndBlast",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            Line(image, m + Vec2{-30, 40}, m + Vec2{14, -10}, 12, {0.55f, 0.35f, 0.2f});
            RoundRect(image, m + Vec2{-8, -52}, m + Vec2{48, -14}, 6, {0.6f, 0.62f, 0.66f});
            return image;
        },
        {});
    add("igb/Beam",
        [] {
            Image image = Sphere({0.2f, 0.85f, 0.95f});
            const Vec2 m = Mid(kBubbleSize);
            Line(image, m + Vec2{0, 50}, m + Vec2{0, -50}, 14, {1, 1, 1, 0.85f});
            return image;
        },
        {});
    add("igb/Hook",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            Line(image, m + Vec2{0, -56}, m + Vec2{0, 10}, 10, {0.6f, 0.62f, 0.66f});
            FillShape(image,
                      [m](Vec2 p) {
                          const float ring = std::abs(CircleSdf(p, m + Vec2{-18, 10}, 18)) - 5;
                          return p.y < m.y + 10 ? std::max(ring, m.x - 18 - p.x) : ring;
                      },
                      {0.6f, 0.62f, 0.66f});
            return image;
        },
        {});
    add("pgb/ExtraBubbles",
        [] {
            Image image = Blank(kBubbleSize);
            FillSphere(image, {44, 74}, 30, kBubbleColors[0].color);
            FillSphere(image, {84, 74}, 30, kBubbleColors[2].color);
            Line(image, {88, 14}, {88, 46}, 8, kWhite);
            Line(image, {72, 30}, {104, 30}, 8, kWhite);
            return image;
        },
        {});
    add("pgb/SuperSwap",
        [] {
            Image image = Sphere({0.3f, 0.7f, 0.95f});
            const Vec2 m = Mid(kBubbleSize);
            Arrow(image, m + Vec2{-30, -14}, m + Vec2{32, -14}, 7, kWhite);
            Arrow(image, m + Vec2{30, 16}, m + Vec2{-32, 16}, 7, kWhite);
            return image;
        },
        {});
    add("pgb/ChargeFill",
        [] {
            Image image = Sphere({0.95f, 0.75f, 0.15f});
            const Vec2 m = Mid(kBubbleSize);
            Polygon(image, {m + Vec2{8, -48}, m + Vec2{-22, 6}, m + Vec2{0, 6}, m + Vec2{-8, 48}, m + Vec2{22, -6},
                            m + Vec2{0, -6}},
                    kWhite);
            return image;
        },
        {});
    add("collectable/Recipe",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            RoundRect(image, m - Vec2{36, 46}, m + Vec2{36, 46}, 8, {0.98f, 0.94f, 0.82f});
            for (int i = 0; i < 4; ++i)
                Line(image, m + Vec2{-22, -26.0f + i * 17}, m + Vec2{22, -26.0f + i * 17}, 4, {0.55f, 0.4f, 0.3f});
            return image;
        },
        {});
}

void Ui(const RegisterSprite& add) {
    // 96 x 96 boxes with 32-pixel corners: slicing keeps the rounding at any size.
    constexpr SpriteBorder kBorder{32, 32, 32, 32};
    add("ui/panel", [] { return Panel({0.96f, 0.92f, 0.84f}, 96, 28); }, kBorder);
    const std::array<std::pair<const char*, Color>, 4> buttons{{
        {"green", {0.30f, 0.78f, 0.25f}},
        {"blue", {0.20f, 0.52f, 0.95f}},
        {"red", {0.90f, 0.24f, 0.20f}},
        {"grey", {0.62f, 0.62f, 0.64f}},
    }};
    for (const auto& [name, color] : buttons)
        add(std::string("ui/button/") + name, [c = color] { return Panel(c, 96, 30); }, kBorder);
    add("white", [] { return Image(4, 4, {255, 255, 255, 255}); }, {});
    add("circle",
        [] {
            Image image = Blank(64);
            Circle(image, Mid(64), 31.5f, kWhite);
            return image;
        },
        {});
}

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

Image Chest(Color lid) {
    Image image = Blank(kIconSize);
    RoundRect(image, {12, 40}, {84, 84}, 6, {0.6f, 0.36f, 0.16f});
    RoundRect(image, {10, 18}, {86, 44}, 10, lid);
    RoundRect(image, {42, 36}, {54, 54}, 3, kGold);
    return image;
}

void Icons(const RegisterSprite& add) {
    const auto icon = [&](const char* name, std::function<void(Image&)> draw) {
        add(std::string("icon/") + name,
            [draw = std::move(draw)] {
                Image image = Blank(kIconSize);
                draw(image);
                return image;
            },
            {});
    };
    const Vec2 m = Mid(kIconSize);
    icon("close", [](Image& i) {
        Line(i, {22, 22}, {74, 74}, 14, kWhite);
        Line(i, {74, 22}, {22, 74}, 14, kWhite);
    });
    icon("settings", [m](Image& i) {
        for (int k = 0; k < 8; ++k) {
            const float a = k * kPi / 4;
            Line(i, m, m + Vec2{std::cos(a), std::sin(a)} * 40, 14, kWhite);
        }
        Circle(i, m, 30, kWhite);
        FillShape(i, [m](Vec2 p) { return CircleSdf(p, m, 12); }, kDark);
    });
    icon("sound_on", [m](Image& i) {
        Speaker(i);
        Ring(i, m + Vec2{4, 0}, 22, 5, kWhite);
    });
    icon("sound_off", [](Image& i) {
        Speaker(i);
        Strike(i);
    });
    icon("music_on", [](Image& i) { Note(i); });
    icon("music_off", [](Image& i) {
        Note(i);
        Strike(i);
    });
    icon("play", [m](Image& i) { Polygon(i, {m + Vec2{-24, -34}, m + Vec2{36, 0}, m + Vec2{-24, 34}}, kWhite); });
    icon("pause", [](Image& i) {
        RoundRect(i, {24, 16}, {42, 80}, 4, kWhite);
        RoundRect(i, {54, 16}, {72, 80}, 4, kWhite);
    });
    icon("help", [m](Image& i) {
        FillShape(i,
                  [m](Vec2 p) {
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
    add("icon/star_full", [] { return Star(kGold, false); }, {});
    add("icon/star_empty", [] { return Star({0.55f, 0.55f, 0.6f}, true); }, {});
    icon("lock", [m](Image& i) {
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
    add("icon/chest_1", [] { return Chest({0.7f, 0.45f, 0.2f}); }, {});
    add("icon/chest_2", [] { return Chest({0.72f, 0.74f, 0.8f}); }, {});
    add("icon/chest_3", [] { return Chest(kGold); }, {});
    icon("bird", [](Image& i) {
        Circle(i, {44, 54}, 30, {0.3f, 0.6f, 0.95f});
        Polygon(i, {{72, 46}, {92, 52}, {72, 60}}, {0.98f, 0.7f, 0.1f});
        Circle(i, {58, 44}, 6, kWhite);
        Circle(i, {59, 44}, 3, kDark);
    });
    icon("hand", [](Image& i) {
        RoundRect(i, {24, 44}, {76, 90}, 16, {0.98f, 0.82f, 0.68f});
        RoundRect(i, {40, 6}, {56, 60}, 8, {0.98f, 0.82f, 0.68f});
    });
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
}


// What the level screen is drawn with: the kitchen backdrop, the board's lines, the HUD.

// The chef: a tall white hat over a round face, in a white jacket; cheering, the arms go up.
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

// The rest of what screens and popups name: the chef, stars, switches, the progress bar.
void Screens(const RegisterSprite& add) {
    add("chef/Chef", [] { return Chef(false); }, {});
    add("chef/win", [] { return Chef(true); }, {});
    add("fx/rays",
        [] {
            Image image = Blank(256);
            const Vec2 m = Mid(256);
            for (int k = 0; k < 12; ++k) {
                const float a = k * kPi / 6;
                const float b = a + kPi / 14;
                Polygon(image, {m, m + Vec2{std::cos(a), std::sin(a)} * 126, m + Vec2{std::cos(b), std::sin(b)} * 126},
                        {1.0f, 0.9f, 0.5f, 0.45f});
            }
            return image;
        },
        {});
    add("leaf/Leaf",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            Polygon(image, {m + Vec2{0, -54}, m + Vec2{40, -8}, m + Vec2{0, 54}, m + Vec2{-40, -8}}, {0.3f, 0.7f, 0.25f});
            Line(image, m + Vec2{0, -44}, m + Vec2{0, 44}, 4, {0.2f, 0.5f, 0.15f});
            return image;
        },
        {});
    add("leaf/Mouth",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            FillShape(image, [m](Vec2 p) { return p.y < m.y + 8 ? 1e3f : std::abs(CircleSdf(p, m, 16)) - 3; }, kDark);
            return image;
        },
        {});
    add("leaf/Tears",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            Circle(image, m + Vec2{-18, 4}, 6, {0.4f, 0.7f, 1.0f});
            Circle(image, m + Vec2{18, 4}, 6, {0.4f, 0.7f, 1.0f});
            return image;
        },
        {});
    add("special/FireCrackers/Rocket",
        [] {
            Image image = Blank(64);
            RoundRect(image, {24, 14}, {40, 50}, 4, {0.9f, 0.2f, 0.2f});
            Polygon(image, {{24, 14}, {40, 14}, {32, 2}}, kGold);
            Polygon(image, {{26, 50}, {38, 50}, {32, 62}}, {1.0f, 0.6f, 0.1f});
            return image;
        },
        {});
    add("ui/ProgressBar",
        [] {
            Image image(96, 48);
            RoundRect(image, {0, 0}, {96, 48}, 22, {0.25f, 0.16f, 0.3f});
            RoundRect(image, {4, 4}, {92, 44}, 18, {0.98f, 0.78f, 0.16f});
            RoundRect(image, {8, 8}, {88, 22}, 8, {1.0f, 0.9f, 0.55f});
            return image;
        },
        {24, 24, 24, 24});
    add("ui/star/golden",
        [] {
            Image image = Star({0.85f, 0.55f, 0.05f}, false);
            const auto pts = StarPoints(Mid(kIconSize), kIconSize * 0.36f, kIconSize * 0.15f);
            Polygon(image, pts, kGold);
            return image;
        },
        {});
    const auto icon = [&](const char* name, std::function<void(Image&)> draw) {
        add(name,
            [draw = std::move(draw)] {
                Image image = Blank(kIconSize);
                draw(image);
                return image;
            },
            {});
    };
    // The pause popup's switches: white glyphs on blue buttons, like its help button.
    const auto switchButton = [&](const char* name, std::function<void(Image&)> draw) {
        icon(name, [draw = std::move(draw)](Image& i) {
            RoundRect(i, {2, 2}, {94, 94}, 18, Shade({0.20f, 0.52f, 0.95f}, 0.6f));
            RoundRect(i, {5, 5}, {91, 89}, 15, {0.20f, 0.52f, 0.95f});
            draw(i);
        });
    };
    const Vec2 m = Mid(kIconSize);
    switchButton("ui/sound/on", [m](Image& i) {
        Speaker(i);
        Ring(i, m + Vec2{4, 0}, 22, 5, kWhite);
    });
    switchButton("ui/sound/off", [](Image& i) {
        Speaker(i);
        Strike(i);
    });
    switchButton("ui/music/on", [](Image& i) { Note(i); });
    switchButton("ui/music/off", [](Image& i) {
        Note(i);
        Strike(i);
    });
    icon("ui/pin/golden", [](Image& i) {
        Circle(i, {48, 34}, 26, kGold);
        Circle(i, {48, 34}, 12, {0.85f, 0.55f, 0.05f});
        Polygon(i, {{34, 52}, {62, 52}, {48, 92}}, kGold);
    });
}

void LevelScreen(const RegisterSprite& add) {
    add("bg/Sky", [] { return Gradient(8, 256, {0.45f, 0.70f, 0.95f}, {0.80f, 0.90f, 0.98f}); }, {});
    add("bg/Main",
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
    add("board/TopLine", [] { return Gradient(16, 16, {0.55f, 0.34f, 0.18f}, {0.40f, 0.24f, 0.12f}); }, {});
    add("board/TopLineBranch",
        [] {
            Image image = Blank(64);
            Line(image, {8, 56}, {56, 8}, 10, {0.45f, 0.30f, 0.16f});
            Circle(image, {44, 20}, 10, {0.35f, 0.70f, 0.30f});
            return image;
        },
        {});
    add("board/BottomLine",
        [] {
            Image image(64, 8);
            for (int x = 0; x < 64; ++x)
                if (x % 16 < 10)
                    for (int y = 2; y < 6; ++y) image.Set(x, y, {230, 70, 60, 230});
            return image;
        },
        {});
    add("board/AOERing",
        [] {
            Image image = Blank(128);
            Ring(image, Mid(128), 58, 6, {1, 1, 1, 0.8f});
            return image;
        },
        {});
    add("ui/TopBar", [] { return Panel({0.35f, 0.22f, 0.42f}, 96, 24); }, {32, 32, 32, 32});
    add("ui/LetterBox", [] { return Image(4, 4, {0, 0, 0, 255}); }, {});
    add("ui/button", [] { return Panel({0.30f, 0.78f, 0.25f}, 96, 30); }, {32, 32, 32, 32});
    const auto round = [&](const char* name, Color base, std::function<void(Image&)> draw) {
        add(name,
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
    add("ui/Hand",
        [] {
            Image image = Blank(kIconSize);
            RoundRect(image, {24, 44}, {76, 90}, 16, {0.98f, 0.82f, 0.68f});
            RoundRect(image, {40, 6}, {56, 60}, 8, {0.98f, 0.82f, 0.68f});
            return image;
        },
        {});
    add("ui/TouchRing",
        [] {
            Image image = Blank(kIconSize);
            Ring(image, Mid(kIconSize), 40, 6, {1, 1, 1, 0.9f});
            return image;
        },
        {});
}

}  // namespace

void RegisterBuiltinSprites(const RegisterSprite& registerSprite) {
    // Every painter is kept by name as it goes in, so screens can name the same picture twice.
    std::map<std::string, std::pair<Sprites::Painter, SpriteBorder>> painted;
    const RegisterSprite add = [&](std::string name, Sprites::Painter painter, SpriteBorder border) {
        painted[name] = {painter, border};
        registerSprite(std::move(name), std::move(painter), border);
    };
    const auto alias = [&](const char* name, const char* of) {
        const auto& [painter, border] = painted.at(of);
        registerSprite(name, painter, border);
    };
    Bubbles(add);
    Covers(add);
    Blockers(add);
    Specials(add);
    Boosters(add);
    Ui(add);
    Icons(add);
    LevelScreen(add);
    Screens(add);
    alias("ui/star/empty", "icon/star_empty");
    alias("ui/star/full", "icon/star_full");
    alias("ui/gem", "icon/gem");
    alias("ui/piggy", "icon/piggy");
    alias("collectable/RecipeFlying", "collectable/Recipe");
}

}  // namespace engine::detail
