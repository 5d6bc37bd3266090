// The SDL2 back end in a real window under Xvfb: a board of bubbles placed from an ASCII picture,
// drawn, read back and saved as a PNG beside the test output, then checked point by point.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "engine/platform/DesktopWindow.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Rgba8;
using engine::Vec2;
using engine::Vec3;

// Colour letters on offset hex rows; '.' is an empty cell. Odd rows sit half a bubble right.
constexpr const char* kBoard[] = {
    "R G B P Y R G B",
    " Y R G B P Y R",
    "G . P Y R . B P",
    " B Y . R G P",
};

constexpr float kBubble = 1.28f;  // the bubble sprites' width in world units
const engine::Color kBackground{0.10f, 0.12f, 0.22f, 1};

struct Hue {
    const char* sprite;
    Rgba8 nominal;  // what a player would call this colour, lit from the front
};

const std::map<char, Hue> kHues{
    {'R', {"bubble/Red", {210, 40, 40, 255}}},     {'G', {"bubble/Green", {40, 180, 50, 255}}},
    {'B', {"bubble/Blue", {40, 90, 215, 255}}},    {'P', {"bubble/Purple", {150, 50, 195, 255}}},
    {'Y', {"bubble/Yellow", {220, 195, 30, 255}}},
};

int Distance(Rgba8 a, Rgba8 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

struct Placed {
    char letter;
    Vec3 world;
};

std::vector<Placed> PlaceBoard(engine::World& world) {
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

// SDL unloads the GL libraries when the window goes, and allocations they keep until exit would
// then be reported from an unnamed module. Pinned, they keep their names, so the leak
// suppressions can match them by library.
void PinGraphicsLibraries() {
    for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0", "libEGL.so.1", "libEGL_mesa.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
}

TEST(BubbleBoardWindowTest, TheSdlBackEndDrawsTheBoardInItsColours) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
    PinGraphicsLibraries();
    testing_support::TestRig rig;
    engine::DesktopWindow window;
    ASSERT_TRUE(window.Open("Bubble board", 540, 960));
    auto backend = std::make_unique<engine::SdlRenderBackend>(window);
    engine::SdlRenderBackend* sdl = backend.get();
    engine::RenderSystem::Attach(rig.World(), std::move(backend));
    std::cout << "renderer driver: " << sdl->Name() << "\n";

    engine::GameObject* eye = rig.World().CreateObject("camera");
    eye->SetTag(engine::Camera::kMainCameraTag);
    eye->SetPosition({0, 0, -10});
    engine::Camera* camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(9.6f);
    camera->SetClearColor(kBackground);
    const std::vector<Placed> board = PlaceBoard(rig.World());

    rig.Step(3);
    const std::optional<engine::Image> frame = sdl->Capture();
    window.Present();
    ASSERT_TRUE(frame);
    const auto folder = std::filesystem::path(MARROWICK_TEST_OUTPUT) / "render";
    std::filesystem::create_directories(folder);
    const char* name = std::getenv("MARROWICK_CAPTURE_NAME");
    const auto file = folder / (std::string(name ? name : "bubble_board") + ".png");
    EXPECT_TRUE(frame->SavePng(file)) << "saving the captured frame";
    std::cout << "captured frame: " << file.string() << "\n";

    // Every upload happened in the first frame; the later ones drew from the textures.
    EXPECT_EQ(sdl->Stats().uploads, kHues.size());
    EXPECT_EQ(sdl->Stats().quads, board.size());

    std::set<uint32_t> colours;
    for (int y = 0; y < frame->Height(); y += 7)
        for (int x = 0; x < frame->Width(); x += 7) {
            const Rgba8 c = frame->At(x, y);
            colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 20u) << "the frame is (nearly) one colour";

    const engine::ScreenFit fit = engine::ScreenFit::Make(static_cast<float>(frame->Width()),
                                                          static_cast<float>(frame->Height()),
                                                          static_cast<float>(engine::Screen::Width()),
                                                          static_cast<float>(engine::Screen::Height()));
    const auto pixelAt = [&](Vec3 world) {
        const Vec2 p = fit.ScreenToWindow(camera->WorldToScreenPoint(world).XY());
        return frame->At(static_cast<int>(p.x), static_cast<int>(p.y));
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
    engine::RenderSystem::Detach();
    window.Close();
}

}  // namespace
