// Frames like the last one shown are neither drawn nor presented, on the SDL2 back end in a real
// window under Xvfb: every change of what a frame shows presents it (a move, a tint, another
// sprite, new pixels under the same sprite name, a text, the clear colour, the camera), the
// window being exposed, shown again or resized presents, and so does the keep-alive. The bars
// beside the logical screen are cleared even though the screen's own fill may be left out, and
// the frame loop shows every frame it is asked to run when each one differs.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/platform/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Painting.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/TestSprites.h"
#include "tests/support/WindowRig.h"

namespace {

using engine::GameObject;
using engine::Rgba8;
using engine::Vec2;
using testing_support::WindowRig;

const engine::Color kBackground{0.10f, 0.12f, 0.22f, 1};

// A ball, a coin and a text over a camera's clear colour.
struct Scene {
    explicit Scene(WindowRig& rig) : rig(rig) {
        render_test::RegisterTestSprites();
        engine::World& world = rig.World();
        GameObject* eye = world.CreateObject("camera");
        eye->SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(9.6f);
        camera->SetClearColor(kBackground);
        ball = world.CreateObject("ball")->AddComponent<engine::SpriteRenderer>();
        ball->SetSprite(render_test::kRedBall);
        GameObject* coin = world.CreateObject("coin");
        coin->SetPosition({2, 3, 0});
        coin->AddComponent<engine::SpriteRenderer>()->SetSprite(render_test::kCoin);
        GameObject* canvas = world.CreateObject("canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        canvas->AddComponent<engine::ui::RectTransform>();
        GameObject* label = world.CreateObject("label", canvas);
        label->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({600, 120});
        text = label->AddComponent<engine::ui::Text>();
        text->SetText("Score 100");
        text->SetFontSize(56);
        rig.Backend()->SetKeepAlive(0);
    }

    uint64_t Presents() { return rig.Window().PresentCount(); }
    // Presents made by `frames` more frames.
    uint64_t PresentsOver(int frames) {
        const uint64_t before = Presents();
        rig.Step(frames);
        return Presents() - before;
    }

    WindowRig& rig;
    engine::Camera* camera = nullptr;
    engine::SpriteRenderer* ball = nullptr;
    engine::ui::Text* text = nullptr;
};

class UnchangedFrameWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!WindowRig::HasDisplay()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
        rig = std::make_unique<WindowRig>();
        ASSERT_TRUE(rig->IsOpen());
        scene = std::make_unique<Scene>(*rig);
        ASSERT_GE(scene->PresentsOver(2), 1u) << "the first frame is shown";
        ASSERT_EQ(scene->PresentsOver(3), 0u) << "the scene at rest";
    }
    void TearDown() override {
        scene.reset();
        rig.reset();
    }

    std::unique_ptr<WindowRig> rig;
    std::unique_ptr<Scene> scene;
};

TEST_F(UnchangedFrameWindowTest, AFrameAtRestIsNeitherDrawnNorPresented) {
    const engine::RenderStats before = rig->Backend()->Stats();
    EXPECT_EQ(scene->PresentsOver(10), 0u);
    EXPECT_EQ(rig->Backend()->Stats().frames, before.frames) << "nothing was drawn";
    EXPECT_EQ(rig->Backend()->Stats().skipped, before.skipped + 10);
    EXPECT_EQ(rig->Backend()->Stats().quads, before.quads) << "the last drawn frame's figures stay";
}

TEST_F(UnchangedFrameWindowTest, EveryChangeOfWhatAFrameShowsPresentsItOnce) {
    struct Change {
        const char* what;
        std::function<void(Scene&)> apply;
    };
    const Change changes[] = {
        {"the ball moved a hundredth of a unit", [](Scene& s) { s.ball->GetGameObject()->SetPosition({0.01f, 0, 0}); }},
        {"the ball tinted", [](Scene& s) { s.ball->SetColor({1, 0.9f, 0.9f, 1}); }},
        {"the ball drawn with another sprite (an animation's next frame)",
         [](Scene& s) { s.ball->SetSprite(render_test::kGreenBall); }},
        {"new pixels under the ball's sprite name",
         [](Scene& s) {
             engine::Sprites::SetImage(s.ball->Sprite(), engine::Image(128, 128, Rgba8{20, 200, 40, 255}));
         }},
        {"the ball's painter registered again",
         [](Scene& s) {
             engine::Sprites::Register(s.ball->Sprite(), [] { return engine::Image(128, 128, Rgba8{200, 20, 40, 255}); });
         }},
        {"a text raster changed, same size", [](Scene& s) { s.text->SetText("Score 200"); }},
        {"the clear colour", [](Scene& s) { s.camera->SetClearColor({0.2f, 0.12f, 0.22f, 1}); }},
        {"the camera moved", [](Scene& s) { s.camera->GetGameObject()->SetPosition({0.5f, 0, -10}); }},
        {"the ball hidden", [](Scene& s) { s.ball->SetEnabled(false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(*scene);
        EXPECT_EQ(scene->PresentsOver(1), 1u) << "the changed frame is shown";
        EXPECT_EQ(scene->PresentsOver(2), 0u) << "and then rests again";
    }
}

TEST_F(UnchangedFrameWindowTest, TheWindowExposedShownRestoredOrResizedPresentsAgain) {
    for (const SDL_WindowEventID event :
         {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESTORED}) {
        SCOPED_TRACE(static_cast<int>(event));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(event);
        e.window.windowID = SDL_GetWindowID(rig->Window().Native());
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        EXPECT_EQ(scene->PresentsOver(1), 1u);
        EXPECT_EQ(scene->PresentsOver(1), 0u);
    }
    // A real resize, through the window system.
    SDL_SetWindowSize(rig->Window().Native(), 600, 960);
    SDL_PumpEvents();
    EXPECT_EQ(scene->PresentsOver(2), 1u);
    EXPECT_EQ(scene->PresentsOver(2), 0u);
}

TEST_F(UnchangedFrameWindowTest, TheKeepAliveDrawsAnUnchangedFrameOnceItsTimeHasPassed) {
    rig->Backend()->SetKeepAlive(0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(scene->PresentsOver(1), 1u);
    rig->Backend()->SetKeepAlive(60);
    EXPECT_EQ(scene->PresentsOver(3), 0u);
}

// The window is wider than 9:16, so black bars stand beside the logical screen.
TEST(UnchangedFrameBars, TheBarsAreBlackAgainAfterAFrameThatDrewIntoThem) {
    if (!WindowRig::HasDisplay()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
    WindowRig rig(760, 960);
    ASSERT_TRUE(rig.IsOpen());
    Scene scene(rig);
    // A ball so big it reaches past the screen's sides into the bars.
    scene.ball->GetGameObject()->SetLocalScale({12, 12, 1});
    rig.Step(2);
    scene.ball->SetEnabled(false);
    rig.Step(1);
    const std::optional<engine::Image> frame = rig.CaptureFrame();
    ASSERT_TRUE(frame);
    const engine::ScreenFit fit = rig.Window().Fit();
    const Vec2 left = fit.ScreenToWindow({0, 960});
    ASSERT_GT(left.x, 20) << "bars stand beside the screen";
    // Where the ball reached in the bars (its disc spans 720 logical pixels each way of the centre).
    EXPECT_EQ(frame->At(static_cast<int>(left.x) - 30, 480), (Rgba8{0, 0, 0, 255})) << "the left bar";
    EXPECT_EQ(frame->At(frame->Width() - static_cast<int>(left.x) + 30, 480), (Rgba8{0, 0, 0, 255}))
        << "the right bar";
    EXPECT_LE(WindowRig::ColourDistance(WindowRig::PixelAt(*frame, {100, 1700}), Rgba8::From(kBackground)), 1)
        << "the screen shows its clear colour";
}

// Moves its object a little every frame, so no two frames are alike.
class Drift : public engine::Component {
protected:
    void Update() override {
        const engine::Vec3 at = GetGameObject()->Position();
        GetGameObject()->SetPosition({at.x + 0.01f, at.y, at.z});
    }
};

TEST(UnchangedFrameLoop, TheFrameLoopShowsEveryFrameItIsAskedToRunWhenEachDiffers) {
    if (!WindowRig::HasDisplay()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
    for (const int64_t frames : {1, 2, 5}) {
        SCOPED_TRACE(frames);
        WindowRig rig;
        ASSERT_TRUE(rig.IsOpen());
        Scene scene(rig);
        scene.ball->GetGameObject()->AddComponent<Drift>();
        engine::MainLoopOptions options;
        options.maxFrames = frames;
        const engine::MainLoopResult ran = engine::RunMainLoop(rig.World(), &rig.Window(), options);
        EXPECT_EQ(ran.frames, frames);
        EXPECT_EQ(ran.presented, static_cast<uint64_t>(frames));
        EXPECT_EQ(rig.Window().PresentCount(), static_cast<uint64_t>(frames));
        EXPECT_TRUE(rig.World().HasQuit());
    }
}

}  // namespace
