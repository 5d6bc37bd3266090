#pragma once
// Text measuring, wrapping and rasterising for the UI's Text. Input is UTF-8 (invalid bytes show
// U+FFFD) with "\n" line breaks and the only tags <b> and </b>; any other <...>, and a <b> or </b>
// without its partner, shows literally.
//
// Wrapping breaks at spaces; a word wider than the width is never split: it gets a line of its own
// and overflows it (the raster clips it to the box). Spaces at a break or ending a line are dropped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    int size = 32;  // pixels
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;  // multiplies the font's line skip
    bool wrap = true;
    constexpr bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;  // valid UTF-8, tags removed
    bool bold = false;
    int width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    int width = 0;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    int width = 0;   // widest line
    int height = 0;  // all lines with spacing
    int lineAdvance = 0;
};

// Every invalid byte or sequence (stray continuation, truncated, overlong, surrogate, past
// U+10FFFF) becomes U+FFFD.
std::string SanitizeUtf8(std::string_view text);

// Lays out `text`, wrapping within maxWidth when style.wrap and maxWidth > 0. Empty when the font
// is missing.
TextLayoutResult LayoutText(std::string_view text, const TextStyle& style, float maxWidth);

// The size the text wants inside `bound` (a component <= 0 is unbounded): wrapped to bound.x,
// then clamped to the bound.
Vec2 PreferredTextSize(std::string_view text, const TextStyle& style, Vec2 bound);

// Keeps one raster of one text; Raster() redoes it only when text, style or bound change.
class TextRaster {
public:
    // `bound` sets the image size and the box the anchor aligns in; a component <= 0 takes the
    // preferred size. The image (the CPU one, not the ui widget) is empty when the font is missing
    // or the text is empty.
    const engine::Image& Raster(std::string_view text, const TextStyle& style, Vec2 bound);
    const TextLayoutResult& Layout() const { return layout_; }

    // Rasterisations done by this object, and by every TextRaster in the process.
    int RasterCount() const { return rasterCount_; }
    static int64_t TotalRasterCount();

private:
    bool cached_ = false;
    std::string text_;
    TextStyle style_;
    Vec2 bound_;
    TextLayoutResult layout_;
    engine::Image image_;
    int rasterCount_ = 0;
};

}  // namespace engine::ui
