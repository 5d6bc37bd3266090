/*
 * Checks the way from a string to pixels with real fonts. LayoutText replaces invalid UTF-8,
 * splits the text into lines and each line into regular and bold runs; PreferredTextSize gives the
 * resulting size within a bound, and TextRaster draws the text into an image that it keeps until
 * an input changes. The font folder and the log sink are static state shared by all of this, so
 * the fixture sets the folder before each test and puts both back afterwards. Expected widths are
 * measured from the fonts and compared with each other, not written down as numbers.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"  // the widget of the same name must not hide the CPU image

namespace engine::ui {
namespace {

// The tests need these fonts installed on the machine. Without them there would be no glyphs to
// measure.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Fonts::SetFolder(kFontFolder); }
    void TearDown() override {
        // A sink may hold a reference to a local of the test that has just ended, so it is dropped
        // before the folder change could log anything.
        Log::SetSink({});
        Fonts::SetFolder(kFontFolder);
    }

    static TextStyle Style(int size = 32) {
        TextStyle style;
        style.size = size;
        return style;
    }

    // The line's text with runs marked: bold runs as [text].
    static std::string Marked(const TextLine& line) {
        std::string out;
        // "a <b>bold</b> word" has three runs and comes out as "a [bold] word". Two bold runs side
        // by side would give two pairs of brackets, so the marks also show where runs were joined.
        for (const TextRun& run : line.runs) out += run.bold ? "[" + run.text + "]" : run.text;
        return out;
    }

    static std::vector<std::string> Lines(const TextLayoutResult& layout) {
        std::vector<std::string> lines;
        for (const TextLine& line : layout.lines) lines.push_back(Marked(line));
        return lines;
    }
};

TEST_F(TextLayoutTest, MeasureGrowsWithLengthAndSize) {
    // A width of 0 means no bound, so each text stays on one line and its natural width is
    // compared.
    const auto one = LayoutText("Hello", Style(), 0);
    const auto two = LayoutText("Hello world", Style(), 0);
    const auto big = LayoutText("Hello", Style(64), 0);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.width, 0);
    EXPECT_GT(two.width, one.width);
    EXPECT_GT(big.width, one.width);
    EXPECT_GT(big.height, one.height);
    EXPECT_EQ(LayoutText("", Style(), 0).width, 0);
}

TEST_F(TextLayoutTest, WrapsAtSpacesKeepingWordsWhole) {
    const TextStyle style = Style();
    // Measured, not assumed, so that the cases sit exactly on the edge for whatever font is
    // loaded. The width is a whole number: at this bound two words fit, and at one less they do
    // not.
    const float wordsWide = static_cast<float>(LayoutText("one two", style, 0).width);
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two three", 0, {"one two three"}},                  // no bound: one line
        {"one two three", wordsWide, {"one two", "three"}},       // exactly fits two words
        {"one two three", wordsWide - 1, {"one", "two", "three"}},
        {"one   two", 1e6f, {"one   two"}},                        // inner spaces kept
        {"extraordinarily long", 10, {"extraordinarily", "long"}},  // a long word overflows whole
    };
    for (const Case& c : cases) {
        const auto layout = LayoutText(c.text, style, c.width);
        EXPECT_EQ(Lines(layout), c.lines) << c.text << " at " << c.width;
        // Lines are held to the bound only where it can be kept. The unbounded case has a width of
        // 0, and at a width of 10 a single long word sticks out on purpose.
        if (c.width >= wordsWide) {
            for (const TextLine& line : layout.lines) EXPECT_LE(line.width, c.width) << c.text;
        }
    }
    TextStyle noWrap = style;
    // With wrapping off even a bound of 10 must not break the line.
    noWrap.wrap = false;
    EXPECT_EQ(LayoutText("one two three", noWrap, 10).lines.size(), 1u);
}

TEST_F(TextLayoutTest, NewlineBreaksAndLineSpacingScalesHeight) {
    TextStyle style = Style();
    const auto layout = LayoutText("a\nb\n\nc", style, 0);
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"a", "b", "", "c"}));
    const auto one = LayoutText("a", style, 0);
    // Three newlines make four lines, the empty one included. The first has the height of a single
    // line and each further one adds a full line advance.
    EXPECT_EQ(layout.height, one.height + 3 * layout.lineAdvance);
    style.lineSpacing = 2;
    EXPECT_GT(LayoutText("a\nb", style, 0).height, LayoutText("a\nb", Style(), 0).height);
}

TEST_F(TextLayoutTest, TagsMakeBoldRunsOthersShowLiterally) {
    struct Case {
        const char* text;
        const char* lines;  // bold as [..]
    };
    // A tag counts only as a matched pair in exactly this spelling; anything else stays in the
    // text as typed. Bold stretches that touch become one run, hence [xy] and not [x][y].
    const Case cases[] = {
        {"a <b>bold</b> word", "a [bold] word"},
        {"<b>all</b>", "[all]"},
        {"<b>a<b>b</b>", "<b>a[b]"},           // the outer <b> has no partner
        {"<b>open", "<b>open"},
        {"close</b>", "close</b>"},
        {"<i>x</i> <B>y</B>", "<i>x</i> <B>y</B>"},  // only lower-case b is a tag
        {"<b>x</b><b>y</b>", "[xy]"},
        {"<b >x</b>", "<b >x</b>"},
        {"a<b>", "a<b>"},
    };
    for (const Case& c : cases) {
        const auto layout = LayoutText(c.text, Style(), 0);
        ASSERT_EQ(layout.lines.size(), 1u) << c.text;
        EXPECT_EQ(Marked(layout.lines[0]), c.lines) << c.text;
    }
}

TEST_F(TextLayoutTest, BoldMeasuresWiderAndWrapsAcrossRuns) {
    const auto regular = LayoutText("Bubbles", Style(), 0);
    const auto bold = LayoutText("<b>Bubbles</b>", Style(), 0);
    ASSERT_EQ(bold.lines.at(0).runs.size(), 1u);
    EXPECT_TRUE(bold.lines[0].runs[0].bold);
    EXPECT_GT(bold.width, regular.width);

    // A bold word wraps like any other, and the run widths add up to the line.
    const auto layout = LayoutText("two <b>lines</b> here", Style(), static_cast<float>(regular.width));
    ASSERT_GE(layout.lines.size(), 2u);
    for (const TextLine& line : layout.lines) {
        int sum = 0;
        // Drawing runs one after another fills the line exactly only if their widths add up to the
        // line's, with nothing lost to rounding.
        for (const TextRun& run : line.runs) sum += run.width;
        EXPECT_EQ(sum, line.width);
    }
}

TEST_F(TextLayoutTest, InvalidUtf8ShowsReplacementCharacter) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    // Each bad byte gets its own replacement, so a sequence cut off after two bytes gives two. The
    // literal "a\xFF" "b" is split because a hex escape would otherwise take the b as a further
    // digit.
    const Case cases[] = {
        {"plain \xE2\x80\xA2 ok", "plain \xE2\x80\xA2 ok"},  // valid bullet untouched
        {"a\xFF" "b", "a" + r + "b"},
        {"\x80", r},                                   // stray continuation
        {"x\xE2\x80", "x" + r + r},                    // truncated at the end
        {"\xC0\xAF", r + r},                           // overlong '/'
        {"\xED\xA0\x80", r + r + r},                   // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},           // past U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},      // four-byte sequence kept
    };
    for (const Case& c : cases) EXPECT_EQ(SanitizeUtf8(c.in), c.out);

    // The raw text goes in here, so layout has to do the replacing itself. The font must also have
    // the replacement glyph for it to be seen.
    const auto layout = LayoutText("a\xFF" "b", Style(), 0);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(Marked(layout.lines[0]), "a" + r + "b");
    EXPECT_TRUE(Fonts::HasGlyph(0xFFFD, 32, false));
}

TEST_F(TextLayoutTest, BulletRenders) {
    EXPECT_TRUE(Fonts::HasGlyph(0x2022, 32, false));
    TextRaster raster;
    // A zero bound lets the image take the size of the text. Visible pixels show that the bullet
    // is really drawn, beyond the font claiming to have it.
    const engine::Image& image = raster.Raster("\xE2\x80\xA2", Style(), {0, 0});
    EXPECT_GT(image.CountVisible(), 0);
}

TEST_F(TextLayoutTest, RasterSizeAnchorAndColour) {
    TextStyle style = Style();
    style.color = Color(1, 0, 0, 1);
    const Vec2 preferred = PreferredTextSize("Hi", style, {0, 0});
    TextRaster raster;
    const engine::Image& own = raster.Raster("Hi", style, {0, 0});
    EXPECT_EQ(own.Width(), static_cast<int>(preferred.x));
    EXPECT_EQ(own.Height(), static_cast<int>(preferred.y));

    // Which third of a box three times the text holds the ink follows the anchor (these three
    // sit on the diagonal, so column and row share the index).
    struct Case {
        TextAnchor anchor;
        int column;
    };
    for (const Case& c : {Case{TextAnchor::UpperLeft, 0}, Case{TextAnchor::MiddleCenter, 1}, Case{TextAnchor::LowerRight, 2}}) {
        style.anchor = c.anchor;
        TextRaster box;
        // With the box three times the text in both directions, the text fills about one third
        // each way, and the anchor decides which one.
        const engine::Image& image = box.Raster("Hi", style, {preferred.x * 3, preferred.y * 3});
        ASSERT_EQ(image.Width(), static_cast<int>(preferred.x * 3));
        int thirds[3] = {0, 0, 0};
        int rows[3] = {0, 0, 0};
        bool redOnly = true;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const Rgba8 p = image.At(x, y);
                if (p.a == 0) continue;
                // Multiplying before the division gives the third: in a width of 90, x = 59 gives
                // 177 / 90 = 1 and x = 60 gives 2.
                ++thirds[std::min(2, x * 3 / image.Width())];
                ++rows[std::min(2, y * 3 / image.Height())];
                // Faint pixels at the glyph edges are left out, and the colour test allows some
                // slack for blending.
                if (p.a > 128 && (p.r < 200 || p.g > 60 || p.b > 60)) redOnly = false;
            }
        }
        // The two remainders name the other two thirds. The expected one must hold more ink than
        // both together, so a little spill over the border does no harm.
        EXPECT_GT(thirds[c.column], thirds[(c.column + 1) % 3] + thirds[(c.column + 2) % 3]);
        EXPECT_GT(rows[c.column], rows[(c.column + 1) % 3] + rows[(c.column + 2) % 3]);
        EXPECT_TRUE(redOnly);
    }
}

TEST_F(TextLayoutTest, PreferredSizeStaysInsideBound) {
    const TextStyle style = Style();
    const Vec2 free = PreferredTextSize("one two three four", style, {0, 0});
    // Half the free width forces a wrap, so the text gets narrower and taller. The height of 0
    // leaves that direction unbounded.
    const Vec2 bounded = PreferredTextSize("one two three four", style, {free.x / 2, 0});
    EXPECT_LE(bounded.x, free.x / 2);
    EXPECT_GT(bounded.y, free.y);  // wrapped onto more lines
    // A height of 5 is less than one line of this text, so the result is cut to the bound itself.
    const Vec2 clamped = PreferredTextSize("one two three four", style, {free.x / 2, 5});
    EXPECT_EQ(clamped.y, 5);
}

TEST_F(TextLayoutTest, RasterRedoneOnlyWhenInputsChange) {
    TextRaster raster;
    const TextStyle style = Style();
    raster.Raster("Score", style, {200, 50});
    raster.Raster("Score", style, {200, 50});
    EXPECT_EQ(raster.RasterCount(), 1);

    TextStyle bigger = style;
    bigger.size = 40;
    TextStyle blue = style;
    blue.color = Color(0, 0, 1, 1);
    struct Step {
        const char* text;
        TextStyle style;
        Vec2 bound;
        int count;
    };
    // The count goes on from the 1 above. Each new value changes a single input (text, size,
    // colour or bound), and the repeated rows must not add to it.
    const Step steps[] = {
        {"Score!", style, {200, 50}, 2},
        {"Score!", bigger, {200, 50}, 3},
        {"Score!", bigger, {200, 50}, 3},
        {"Score!", blue, {200, 50}, 4},
        {"Score!", blue, {300, 50}, 5},
        {"Score!", blue, {300, 50}, 5},
    };
    // The total covers all rasters in the process, so only the difference means anything: the
    // steps take this raster from 1 to 5.
    const int64_t before = TextRaster::TotalRasterCount();
    for (const Step& s : steps) {
        raster.Raster(s.text, s.style, s.bound);
        EXPECT_EQ(raster.RasterCount(), s.count);
    }
    EXPECT_EQ(TextRaster::TotalRasterCount() - before, 4);
}

TEST_F(TextLayoutTest, MissingFontLogsOnceAndDrawsNothing) {
    const auto empty = std::filesystem::path(::testing::TempDir()) / "no-fonts-here";
    // The folder has to exist but hold no fonts, so that missing font files are what gets tested.
    std::filesystem::create_directories(empty);
    std::vector<std::string> lines;
    // Set before the folder changes, so a message from the change itself would be counted too.
    Log::SetSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
    Fonts::SetFolder(empty);

    const auto layout = LayoutText("Hello <b>there</b>", Style(), 100);
    EXPECT_TRUE(layout.lines.empty());
    EXPECT_EQ(layout.width, 0);
    EXPECT_EQ(layout.height, 0);
    const Vec2 size = PreferredTextSize("Hello", Style(24), {100, 100});
    EXPECT_EQ(size.x, 0);
    EXPECT_EQ(size.y, 0);
    TextRaster raster;
    EXPECT_TRUE(raster.Raster("Hello", Style(), {100, 40}).Empty());
    EXPECT_TRUE(raster.Raster("Hello", Style(), {100, 40}).Empty());
    // An empty result is kept like any other, so the second call with the same inputs does not try
    // again.
    EXPECT_EQ(raster.RasterCount(), 1);

    // Layout, measuring and two raster calls all went without a font, yet only one message may
    // appear. The check is fatal because the next line reads the first entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("fonts-dejavu-core"), std::string::npos);

    // Pointing back at the real folder brings text back.
    Fonts::SetFolder(kFontFolder);
    EXPECT_GT(LayoutText("Hello", Style(), 0).width, 0);
}

}  // namespace
}  // namespace engine::ui
