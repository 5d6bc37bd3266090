// Sprites by name: a registered painter draws once, at first use, and a later registration
// replaces it; image files replace a painter unless they fail to decode; unknown names get a
// placeholder and one warning. Without a game only the engine's own sprites are painted.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Sprites.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/render/TestSprites.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Image;
using engine::Rgba8;
using engine::Sprites;

// Exercises the process-wide sprite registry through a fixture that gives each test its own image
// folder and registers the test painters anew. Painters outlive a test, so paint and load counts
// are compared with a value read earlier in the same test, not with fixed totals. Tests set up a
// painter, file or image first and then call Get, which settles what the name looks like. The last
// tests leave the registry alone and check PNG coding, bounds and blending of Image.
class SpritesTest : public ::testing::Test {
protected:
    // Registering again discards looks painted by earlier tests, so a test that counts paints sees
    // a first use even when an earlier one drew the same ball.
    void SetUp() override {
        std::filesystem::create_directories(sprites);
        Sprites::SetFileFolder(sprites);
        render_test::RegisterTestSprites();
    }
    // Names may hold slashes: "test/ball/red" needs the subfolder test/ball before the file can be
    // saved.
    void WritePng(const std::string& name, const Image& image) {
        std::filesystem::create_directories((sprites / (name + ".png")).parent_path());
        ASSERT_TRUE(image.SavePng(sprites / (name + ".png")));
    }

    testing_support::TestRig rig;
    testing_support::TempFolder folder;
    // Must stay below folder: members are initialised in declaration order and this one reads
    // folder.Path().
    const std::filesystem::path sprites = folder.Path() / "sprites";
};

TEST(SpritesRegistry, WithoutAGameOnlyTheEnginesOwnSpritesArePainted) {
    // Besides what these tests register (under test/, also earlier in the same process).
    std::vector<std::string> names = Sprites::PainterNames();
    std::erase_if(names, [](const std::string& name) { return name.starts_with("test/"); });
    // The comparison is exact, order included, so a new engine sprite has to be added here.
    EXPECT_EQ(names, (std::vector<std::string>{"circle", "white"}));
    for (const char* name : {"circle", "white"}) {
        SCOPED_TRACE(name);
        const engine::SpriteData& sprite = Sprites::Get(name);
        EXPECT_FALSE(sprite.placeholder);
        EXPECT_EQ(sprite.image.At(sprite.image.Width() / 2, sprite.image.Height() / 2), (Rgba8{255, 255, 255, 255}));
    }
}

TEST_F(SpritesTest, EveryRegisteredNamePaintsItsOwnImage) {
    std::vector<std::string> registered;
    for (const render_test::TestBall& ball : render_test::kBalls) registered.push_back(ball.sprite);
    registered.insert(registered.end(), {render_test::kPanel, render_test::kButton, render_test::kCoin});
    const std::vector<std::string> painted = Sprites::PainterNames();
    std::set<uint64_t> looks;  // FNV-1a of each image's pixels
    for (const std::string& name : registered) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Sprites::HasPainter(name));
        EXPECT_NE(std::find(painted.begin(), painted.end(), name), painted.end());
        const engine::SpriteData& sprite = Sprites::Get(name);
        EXPECT_FALSE(sprite.placeholder);
        // At least a twentieth of the image must show: more than 819 of the 16384 pixels of a
        // 128-pixel ball, more than 460 for a 96-pixel sprite.
        EXPECT_GT(sprite.image.CountVisible(), sprite.image.Width() * sprite.image.Height() / 20);
        uint64_t look = 14695981039346656037ull;
        for (int i = 0; i < sprite.image.Pitch() * sprite.image.Height(); ++i)
            look = (look ^ sprite.image.Data()[i]) * 1099511628211ull;
        // insert reports false when the hash is already in the set, meaning two names gave the
        // same pixels.
        EXPECT_TRUE(looks.insert(look).second) << "looks like another sprite";
    }
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning), 0);
}

TEST_F(SpritesTest, ASpriteRegisteredWithBordersIsSlicedWithRoundedCorners) {
    for (const char* name : {render_test::kPanel, render_test::kButton}) {
        SCOPED_TRACE(name);
        const engine::SpriteData& sprite = Sprites::Get(name);
        EXPECT_EQ(sprite.border, render_test::kBoxBorder);
        EXPECT_EQ(sprite.image.At(0, 0).a, 0);  // rounded: the very corner is empty
        EXPECT_EQ(sprite.image.At(sprite.image.Width() / 2, sprite.image.Height() / 2).a, 255);
    }
    // The coin is registered without a border argument, so it must report the default one.
    EXPECT_EQ(Sprites::Get(render_test::kCoin).border, engine::SpriteBorder{});
}

TEST_F(SpritesTest, ALaterRegistrationReplacesThePainterAndRepaintsAtNextUse) {
    Sprites::Register("test/swatch", [] { return Image(2, 2, {255, 0, 0, 255}); });
    // Copied as a number, because the same name yields different data after the second
    // registration.
    const uint64_t version = Sprites::Get("test/swatch").version;
    EXPECT_EQ(Sprites::Get("test/swatch").image.At(1, 1), (Rgba8{255, 0, 0, 255}));
    const uint64_t paints = Sprites::PaintCount();
    // The new image differs in size, colour and border. Borders of 1 on 3 pixels leave one centre
    // pixel, the one read at (1, 1) below.
    Sprites::Register("test/swatch", [] { return Image(3, 3, {0, 0, 255, 255}); }, {1, 1, 1, 1});
    EXPECT_EQ(Sprites::PaintCount(), paints) << "repainted only when next drawn";
    const engine::SpriteData& replaced = Sprites::Get("test/swatch");
    EXPECT_EQ(replaced.image.At(1, 1), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(replaced.border, (engine::SpriteBorder{1, 1, 1, 1}));
    EXPECT_NE(replaced.version, version);
    // Registering added nothing to the count; the single Get since then accounts for the one extra
    // paint.
    EXPECT_EQ(Sprites::PaintCount(), paints + 1);
}

TEST_F(SpritesTest, ASpriteIsPaintedOnceAtFirstUse) {
    const uint64_t before = Sprites::PaintCount();
    const Sprites::Id id = Sprites::IdOf(render_test::kBlueBall);
    EXPECT_EQ(Sprites::PaintCount(), before);  // naming it paints nothing yet
    const uint64_t version = Sprites::Get(id).version;
    // Lookups by id and by name share one painted image, so these three calls raise the count by
    // one.
    Sprites::Get(id);
    Sprites::Get(render_test::kBlueBall);
    EXPECT_EQ(Sprites::PaintCount(), before + 1);
    EXPECT_EQ(Sprites::Get(id).version, version);
    EXPECT_EQ(Sprites::IdOf(render_test::kBlueBall), id);
}

TEST_F(SpritesTest, UnknownNamesDrawAPlaceholderWithOneWarningEach) {
    // Three rounds over two names make six lookups, yet each name may be logged only once.
    for (int i = 0; i < 3; ++i) {
        const engine::SpriteData& a = Sprites::Get("no/such/sprite");
        EXPECT_TRUE(a.placeholder);
        EXPECT_EQ(a.image.At(0, 0), (Rgba8{255, 0, 255, 255}));
        EXPECT_EQ(a.image.At(8, 0), (Rgba8{0, 0, 0, 255}));
        Sprites::Get("another/unknown");
    }
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "no/such/sprite"), 1);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "another/unknown"), 1);
}

TEST_F(SpritesTest, APngNamedLikeTheSpriteReplacesItsPainter) {
    // Written before the first Get. The 8 by 6 size cannot be mistaken for the painter's 128-pixel
    // ball.
    WritePng(render_test::kRedBall, Image(8, 6, {10, 200, 30, 255}));
    const uint64_t paints = Sprites::PaintCount();
    const uint64_t loads = Sprites::FileLoadCount();
    const engine::SpriteData& sprite = Sprites::Get(render_test::kRedBall);
    EXPECT_EQ(sprite.image.Width(), 8);
    EXPECT_EQ(sprite.image.Height(), 6);
    EXPECT_EQ(sprite.image.At(3, 3), (Rgba8{10, 200, 30, 255}));
    // With a usable file the painter is not run at all.
    EXPECT_EQ(Sprites::PaintCount(), paints);
    EXPECT_EQ(Sprites::FileLoadCount(), loads + 1);
    // A file also gives a look to a name without a painter.
    WritePng("art/extra", Image(2, 2, {1, 2, 3, 255}));
    EXPECT_FALSE(Sprites::Get("art/extra").placeholder);
}

TEST_F(SpritesTest, AFileThatFailsToDecodeFallsBackToThePainter) {
    std::filesystem::create_directories(sprites / "test/ball");
    // The temporary stream closes at the end of the statement, so the text is on disk before Get
    // looks for it.
    std::ofstream(sprites / "test/ball/green.png") << "not a png at all";
    const engine::SpriteData& sprite = Sprites::Get(render_test::kGreenBall);
    EXPECT_FALSE(sprite.placeholder);
    // The painter's width shows that the look came from it and not from the file.
    EXPECT_EQ(sprite.image.Width(), render_test::kBallSize);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "could not decode green.png"), 1);
}

TEST_F(SpritesTest, NamesThatLeaveTheFolderNeverReachAFile) {
    // A valid PNG just outside the sprite folder.
    ASSERT_TRUE(Image(4, 4, {9, 9, 9, 255}).SavePng(folder.Path() / "outside.png"));
    const uint64_t loads = Sprites::FileLoadCount();
    // A parent step, an absolute path, a climb hidden behind a subfolder (a/../../outside comes
    // down to ../outside) and the backslash form.
    const std::vector<std::string> names{"../outside", (folder.Path() / "outside").string(), "a/../../outside",
                                         "..\\outside"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Sprites::Get(name).placeholder);
    }
    // Nor does a link that leads out.
    std::filesystem::create_symlink(folder.Path() / "outside.png", sprites / "linked.png");
    // The name itself stays inside the folder; only following the link shows that its target does
    // not.
    EXPECT_TRUE(Sprites::Get("linked").placeholder);
    EXPECT_EQ(Sprites::FileLoadCount(), loads);
}

TEST_F(SpritesTest, ACpuImageBecomesASpriteAndReplacingItChangesTheVersion) {
    Sprites::SetImage("fade", Image(1, 1, {0, 0, 0, 255}));
    const engine::SpriteData& first = Sprites::Get("fade");
    EXPECT_FALSE(first.placeholder);
    EXPECT_EQ(first.image.At(0, 0), (Rgba8{0, 0, 0, 255}));
    // Taken by value before the image is replaced, so the comparison does not depend on what the
    // reference shows later.
    const uint64_t version = first.version;
    Sprites::SetImage("fade", Image(1, 1, {255, 255, 255, 128}));
    EXPECT_NE(Sprites::Get("fade").version, version);
    EXPECT_EQ(Sprites::Get("fade").image.At(0, 0), (Rgba8{255, 255, 255, 128}));
    // Pointing the file folder elsewhere reloads files, never a run-time image.
    Sprites::SetFileFolder(folder.Path() / "elsewhere");
    EXPECT_EQ(Sprites::Get("fade").image.At(0, 0), (Rgba8{255, 255, 255, 128}));
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning), 0);
}

TEST(ImageTest, PngRoundTripKeepsEveryPixelAndAlpha) {
    testing_support::TempFolder folder;
    Image image(5, 3);
    // Each pixel differs from its neighbours and all values fit a byte: at x = 4, y = 2 red is
    // 200, green 200 and alpha 95.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.Set(x, y, {static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 7,
                             static_cast<uint8_t>(255 - x * 40)});
    ASSERT_TRUE(image.SavePng(folder.Path() / "a.png"));
    // Binary mode keeps the bytes as saved, with no newline translation.
    std::ifstream in(folder.Path() / "a.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto back = Image::DecodePng(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    // Sizes are asserted, not just expected, so the loop compares pixels only between images of
    // equal size.
    ASSERT_EQ(back->Width(), 5);
    ASSERT_EQ(back->Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back->At(x, y), image.At(x, y)) << x << "," << y;
}

TEST(ImageTest, BadInputGivesNoImageAndAReason) {
    std::string error;
    // Begins with the real eight-byte PNG signature, so a check of the signature alone would not
    // reject it.
    const std::string junk = "\x89PNG\r\n\x1a\n truncated";
    EXPECT_FALSE(Image::DecodePng(junk.data(), junk.size(), &error));
    EXPECT_FALSE(error.empty());
    // Also shows that the error argument may be left out.
    EXPECT_FALSE(Image::DecodePng(nullptr, 0));
    EXPECT_FALSE(Image::LoadPng("/nonexistent/x.png"));
    EXPECT_FALSE(Image().SavePng("/tmp/never.png"));
    // Reads and writes outside the image are ignored.
    Image small(2, 2);
    small.Set(5, 5, {1, 1, 1, 1});
    EXPECT_EQ(small.At(-1, 0), Rgba8{});
}

TEST(ImageTest, BlendingOverKeepsStraightAlpha) {
    Image image(1, 1, {0, 0, 255, 255});
    image.Blend(0, 0, {1, 0, 0, 0.5f});
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(image.At(0, 0).r, 128, 1);
    EXPECT_NEAR(image.At(0, 0).b, 128, 1);
    EXPECT_EQ(image.At(0, 0).a, 255);
    Image clear(1, 1);
    clear.Blend(0, 0, {0, 1, 0, 0.5f});
    // Over a fully clear pixel the colour stays at full green and only alpha carries the half,
    // 127.5 rounded to 128. Premultiplied storage would halve the green as well.
    EXPECT_EQ(clear.At(0, 0), (Rgba8{0, 255, 0, 128}));
}

}  // namespace
