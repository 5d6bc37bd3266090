/*
 * Turns tagged UTF-8 text into measured lines and then into pixels. LayoutText repairs the bytes,
 * turns paired bold tags into spans, cuts those at newlines and fills lines word by word.
 * TextRaster runs that layout, blends the glyphs of each run into an image of the box's size and
 * keeps both until an input changes. Runs are measured separately and drawing advances by those
 * same widths, so aligning and drawing agree.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/ui/Fonts.h"

namespace engine::ui {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kOpen = "<b>";
constexpr std::string_view kClose = "</b>";

std::atomic<int64_t> gTotalRasters{0};

struct Span {
    std::string text;
    bool bold = false;
};

// Joins a piece to the last span when the weight matches and drops empty pieces, so lists built
// through here hold no empty span and no two neighbours of equal weight.
void Append(std::vector<Span>& spans, std::string_view text, bool bold) {
    if (text.empty()) return;
    if (!spans.empty() && spans.back().bold == bold) {
        spans.back().text += text;
    } else {
        spans.push_back({std::string(text), bold});
    }
}

// Splits off the tags. A </b> closes the latest open <b>; whatever is left unpaired is text.
std::vector<Span> ParseTags(std::string_view text) {
    // All tags are noted and paired before any text is cut, because an opening tag is known to be
    // markup only once its closing tag turns up. With two opening tags and one closing tag, the
    // inner one pairs and the outer one stays in the text.
    struct Tag {
        size_t at;
        bool open;
        bool paired = false;
    };
    std::vector<Tag> tags;
    std::vector<size_t> openStack;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, kOpen.size()) == kOpen) {
            openStack.push_back(tags.size());
            tags.push_back({i, true});
        } else if (text.substr(i, kClose.size()) == kClose) {
            tags.push_back({i, false});
            if (!openStack.empty()) {
                tags[openStack.back()].paired = true;
                tags.back().paired = true;
                openStack.pop_back();
            }
        }
    }
    std::vector<Span> spans;
    int depth = 0;
    size_t from = 0;
    for (const Tag& tag : tags) {
        if (!tag.paired) continue;
        Append(spans, text.substr(from, tag.at - from), depth > 0);
        // Depth counts nested pairs, so text stays bold until the outermost pair closes.
        depth += tag.open ? 1 : -1;
        from = tag.at + (tag.open ? kOpen.size() : kClose.size());
    }
    Append(spans, text.substr(from), depth > 0);
    return spans;
}

int Width(const std::vector<Span>& line, int size) {
    int width = 0;
    for (const Span& span : line) width += Fonts::MeasureWidth(span.text, size, span.bold);
    return width;
}

void AppendAll(std::vector<Span>& to, const std::vector<Span>& from) {
    for (const Span& span : from) Append(to, span.text, span.bold);
}

// One paragraph (no "\n") as alternating words and space runs, each possibly mixing bold and not.
struct Token {
    std::vector<Span> spans;
    bool space = false;
};

std::vector<Token> Tokenize(const std::vector<Span>& paragraph) {
    std::vector<Token> tokens;
    for (const Span& span : paragraph) {
        size_t i = 0;
        while (i < span.text.size()) {
            // Only the plain space separates words; a tab counts as part of a word.
            const bool space = span.text[i] == ' ';
            size_t j = i;
            while (j < span.text.size() && (span.text[j] == ' ') == space) ++j;
            // A token carries on across span borders, so a word that turns bold halfway stays in
            // one piece: plain "ab" followed by bold "cd" makes one token with two spans, and no
            // line break can fall between them.
            if (tokens.empty() || tokens.back().space != space) tokens.push_back({{}, space});
            Append(tokens.back().spans, std::string_view(span.text).substr(i, j - i), span.bold);
            i = j;
        }
    }
    return tokens;
}

TextLine MakeLine(const std::vector<Span>& spans, int size) {
    TextLine line;
    for (const Span& span : spans) {
        const int w = Fonts::MeasureWidth(span.text, size, span.bold);
        line.runs.push_back({span.text, span.bold, w});
        line.width += w;
    }
    return line;
}

}  // namespace

// Decodes a sequence just far enough to judge it, then copies the original bytes or writes one
// replacement mark. After a failure it moves on by a single byte, so E2 82 followed by "A" gives
// two marks and the "A" survives.
std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int length = 0;
        uint32_t cp = 0;
        if (b0 < 0x80) {
            length = 1;
            cp = b0;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            cp = b0 & 0x0F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            cp = b0 & 0x07;
        }
        bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (valid) {
            // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, which is below
            // 0x800, and F4 90 80 80 decodes to 0x110000, past the last code point.
            const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
            const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
            valid = !overlong && !surrogate && cp <= 0x10FFFF;
        }
        if (valid) {
            out.append(text.substr(i, static_cast<size_t>(length)));
            i += static_cast<size_t>(length);
        } else {
            out.append(kReplacement);
            ++i;
        }
    }
    return out;
}

TextLayoutResult LayoutText(std::string_view text, const TextStyle& style, float maxWidth) {
    TextLayoutResult result;
    // Both weights must be there even for text without bold. The empty result has no lines and
    // zero size, which is how the callers recognise that there is nothing to draw.
    if (text.empty() || !Fonts::Available(style.size, false) || !Fonts::Available(style.size, true)) {
        return result;
    }
    const bool wrap = style.wrap && maxWidth > 0;
    const std::vector<Span> spans = ParseTags(SanitizeUtf8(text));

    // Cut the spans into paragraphs at "\n".
    std::vector<std::vector<Span>> paragraphs(1);
    // Tags were resolved before this cut, so a bold pair may reach over several lines. A newline
    // at the very end leaves an empty last paragraph, which still becomes a line and adds height.
    for (const Span& span : spans) {
        size_t from = 0;
        for (size_t nl = span.text.find('\n'); nl != std::string::npos; nl = span.text.find('\n', from)) {
            Append(paragraphs.back(), std::string_view(span.text).substr(from, nl - from), span.bold);
            paragraphs.emplace_back();
            from = nl + 1;
        }
        Append(paragraphs.back(), std::string_view(span.text).substr(from), span.bold);
    }

    for (const auto& paragraph : paragraphs) {
        std::vector<Span> line;
        std::vector<Span> pendingSpace;
        bool hasWord = false;
        for (const Token& token : Tokenize(paragraph)) {
            if (token.space) {
                AppendAll(pendingSpace, token.spans);
                continue;
            }
            // Spaces are held back until a word follows, then tried together with it. With a line
            // of 90, a space of 10 and a word of 30 against a limit of 120, the trial is 130 wide,
            // so the line closes at 90 and the word opens the next one.
            std::vector<Span> candidate = line;
            AppendAll(candidate, pendingSpace);
            AppendAll(candidate, token.spans);
            // The first word is taken whatever its width, along with any spaces before it, so
            // indentation at the start of a paragraph is kept.
            if (!hasWord || !wrap || static_cast<float>(Width(candidate, style.size)) <= maxWidth) {
                line = std::move(candidate);
            } else {
                // The spaces at a break go with it.
                result.lines.push_back(MakeLine(line, style.size));
                line = token.spans;
            }
            pendingSpace.clear();
            hasWord = true;
        }
        if (!hasWord) line = pendingSpace;  // a line of only spaces keeps them
        result.lines.push_back(MakeLine(line, style.size));
    }

    for (const TextLine& line : result.lines) result.width = std::max(result.width, line.width);
    // Negative spacing counts as 0, which puts all lines on top of each other. A line skip of 40
    // with spacing 1.25 advances by 50.
    result.lineAdvance = static_cast<int>(std::lround(static_cast<float>(Fonts::LineSkip(style.size)) *
                                                      std::max(0.0f, style.lineSpacing)));
    // The last line adds the font's height, not another advance: three lines at advance 40 and
    // height 36 make 116. There is at least one line here, as each paragraph produces one.
    result.height = result.lineAdvance * static_cast<int>(result.lines.size() - 1) + Fonts::Height(style.size);
    return result;
}

Vec2 PreferredTextSize(std::string_view text, const TextStyle& style, Vec2 bound) {
    const TextLayoutResult layout = LayoutText(text, style, bound.x);
    Vec2 size(static_cast<float>(layout.width), static_cast<float>(layout.height));
    if (bound.x > 0) size.x = std::min(size.x, bound.x);
    if (bound.y > 0) size.y = std::min(size.y, bound.y);
    return size;
}

const engine::Image& TextRaster::Raster(std::string_view text, const TextStyle& style, Vec2 bound) {
    // The style comparison includes its colour, so a caller who changes the tint there pays for a
    // new raster. The bound is compared exactly, so even a fraction of a unit counts as a change.
    if (cached_ && text_ == text && style_ == style && bound_.x == bound.x && bound_.y == bound.y) {
        return image_;
    }
    cached_ = true;
    text_ = std::string(text);
    style_ = style;
    bound_ = bound;
    ++rasterCount_;
    ++gTotalRasters;

    layout_ = LayoutText(text, style, bound.x);
    image_ = engine::Image();
    if (layout_.lines.empty()) return image_;

    const int boxW = bound.x > 0 ? static_cast<int>(std::lround(bound.x)) : layout_.width;
    const int boxH = bound.y > 0 ? static_cast<int>(std::lround(bound.y)) : layout_.height;
    if (boxW <= 0 || boxH <= 0) return image_;
    image_ = engine::Image(boxW, boxH);

    // Relies on the order of the enumerators: LowerCenter is 7, and 7 % 3 gives column 1 while 7 /
    // 3 gives row 2.
    const int column = static_cast<int>(style.anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(style.anchor) / 3;     // 0 upper, 1 middle, 2 lower
    // Text taller than the box gets a negative start when middle or lower aligned: 140 in a box of
    // 100 starts at -20 in the middle, so it sticks out equally at both ends.
    int y = row == 0 ? 0 : row == 1 ? (boxH - layout_.height) / 2 : boxH - layout_.height;
    for (const TextLine& line : layout_.lines) {
        int x = column == 0 ? 0 : column == 1 ? (boxW - line.width) / 2 : boxW - line.width;
        for (const TextRun& run : line.runs) {
            if (auto glyphs = Fonts::Render(run.text, style.size, run.bold, style.color)) {
                for (int gy = 0; gy < glyphs->Height(); ++gy) {
                    for (int gx = 0; gx < glyphs->Width(); ++gx) {
                        const Rgba8 p = glyphs->At(gx, gy);
                        if (p.a == 0) continue;
                        // Blended, not overwritten, because tight line spacing can make glyph
                        // images overlap.
                        image_.Blend(x + gx, y + gy,
                                     Color(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f));
                    }
                }
            }
            // Advances by the measured width even if nothing was rendered, so later runs keep
            // their places.
            x += run.width;
        }
        y += layout_.lineAdvance;
    }
    return image_;
}

int64_t TextRaster::TotalRasterCount() { return gTotalRasters.load(); }

}  // namespace engine::ui
