// The SDL2 back end in a real window under Xvfb: a board of bubbles placed from an ASCII picture,
// drawn, read back and saved as a PNG beside the test output, then checked point by point.

#include <gtest/gtest.h>

#include <map>

#include "engine/render/Camera.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/TestSprites.h"
#include "tests/support/WindowRig.h"

namespace {

using engine::Rgba8;
using engine::Vec2;
using engine::Vec3;
using testing_support::WindowRig;

int Distance(Rgba8 a, Rgba8 b) { return WindowRig::ColourDistance(a, b); }

// Colour letters on offset hex rows; '.' is an empty cell. Odd rows sit half a bubble right.
constexpr const char* kBoard[] = {
    "R G B P Y R G B",
    " Y R G B P Y R",
    "G . P Y R . B P",
    " B Y . R G P",
};

constexpr float kBubble = render_test::kBallSize / 100.0f;  // the ball sprites' width in world units
const engine::Color kBackground{0.10f, 0.12f, 0.22f, 1};

struct Hue {
    const char* sprite;
    Rgba8 nominal;  // what a player would call this colour, lit from the front
};

const std::map<char, Hue> kHues{
    {'R', {"test/ball/red", {210, 40, 40, 255}}},       {'G', {"test/ball/green", {40, 180, 50, 255}}},
    {'B', {"test/ball/blue", {40, 90, 215, 255}}},      {'P', {"test/ball/purple", {150, 50, 195, 255}}},
    {'Y', {"test/ball/yellow", {220, 195, 30, 255}}},
};

struct Placed {
    char letter;
    Vec3 world;
};

std::vector<Placed> PlaceBoard(engine::World& world) {
    render_test::RegisterTestSprites();
    std::vector<Placed> placed;
    const float rowStep = kBubble * 0.8660254f;
    const float left = -3.5f * kBubble, top = 6.0f;
    for (int row = 0; row < static_cast<int>(std::size(kBoard)); ++row) {
        const std::string line = kBoard[row];
        for (size_t col = 0; col < line.size(); ++col) {
            const auto hue = kHues.find(line[col]);
            if (hue == kHues.end()) continue;
            const Vec3 at{left + static_cast<float>(col) * kBubble / 2, top - static_cast<float>(row) * rowStep, 0};
            engine::GameObject* o = world.CreateObject(std::string("bubble ") + line[col]);
            o->SetPosition(at);
            o->AddComponent<engine::SpriteRenderer>()->SetSprite(hue->second.sprite);
            placed.push_back({line[col], at});
        }
    }
    return placed;
}

TEST(BubbleBoardWindowTest, TheSdlBackEndDrawsTheBoardInItsColours) {
    if (!WindowRig::HasDisplay()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
    WindowRig rig;
    ASSERT_TRUE(rig.IsOpen());
    engine::SdlRenderBackend* sdl = rig.Backend();

    engine::GameObject* eye = rig.World().CreateObject("camera");
    eye->SetTag(engine::Camera::kMainCameraTag);
    eye->SetPosition({0, 0, -10});
    engine::Camera* camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(9.6f);
    camera->SetClearColor(kBackground);
    const std::vector<Placed> board = PlaceBoard(rig.World());

    rig.Step(3);
    EXPECT_FALSE(rig.SavePng("bubble_board_" + rig.DriverName()).empty()) << "saving the captured frame";
    const std::optional<engine::Image> frame = rig.CaptureFrame();
    ASSERT_TRUE(frame);

    // Every upload happened in the first frame; the later ones drew from the textures.
    EXPECT_EQ(sdl->Stats().uploads, kHues.size());
    EXPECT_EQ(sdl->Stats().quads, board.size());

    EXPECT_GT(WindowRig::DistinctColours(*frame, 7), 20u) << "the frame is (nearly) one colour";

    const auto pixelAt = [&](Vec3 world) {
        return WindowRig::PixelAt(*frame, camera->WorldToScreenPoint(world).XY());
    };
    for (const Placed& b : board) {
        // A little below and right of the centre, away from the highlight.
        const Rgba8 seen = pixelAt(b.world + Vec3{0.12f, -0.12f, 0});
        const Rgba8 want = kHues.at(b.letter).nominal;
        EXPECT_LE(Distance(seen, want), 40) << "bubble " << b.letter << " at " << b.world.x << "," << b.world.y
                                            << " shows " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
        for (const auto& [letter, other] : kHues) {
            if (letter == b.letter) continue;
            EXPECT_GT(Distance(seen, other.nominal), 40) << b.letter << " looks like " << letter;
        }
    }
    const Rgba8 background = Rgba8::From(kBackground);
    for (const Vec3 empty : {Vec3{0, -6, 0}, Vec3{-5, -9, 0}, Vec3{-3.5f * kBubble + kBubble, 6.0f - 2 * kBubble * 0.8660254f, 0}}) {
        const Rgba8 seen = pixelAt(empty);
        EXPECT_LE(Distance(seen, background), 3) << "background at " << empty.x << "," << empty.y << " shows "
                                                 << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
    }
}

}  // namespace
