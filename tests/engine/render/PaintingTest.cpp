// The painting toolkit's panel at any width: a wide one keeps the square one's rim and rounded
// corners at their painted size and only repeats its middle, so a sprite painted at the width it
// is drawn looks like the square one sliced to that width.

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/Painting.h"

namespace {

using engine::Image;

TEST(PaintingPanel, AWidePanelIsTheSquareOneWithItsMiddleRepeated) {
    constexpr engine::Color kBase{0.35f, 0.22f, 0.42f};
    const Image square = engine::Paint::Panel(kBase, 96, 24);
    for (const int width : {96, 97, 240}) {
        SCOPED_TRACE(width);
        const Image wide = engine::Paint::Panel(kBase, width, 96, 24);
        ASSERT_EQ(wide.Width(), width);
        ASSERT_EQ(wide.Height(), 96);
        int off = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < width; ++x) {
                // Left half as painted, right half as painted, the columns between as the middle one.
                const int from = x < 48 ? x : x >= width - 48 ? x - (width - 96) : 47;
                if (!(wide.At(x, y) == square.At(from, y))) ++off;
            }
        EXPECT_EQ(off, 0);
    }
}

}  // namespace
