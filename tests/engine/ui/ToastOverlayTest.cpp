// The toast overlay: the current toast drawn in a dark box near the bottom, above every canvas,
// each for 2 seconds in the order posted, and never in the way of a pointer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Toasts.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTree.h"
#include "tests/support/TestRig.h"

namespace {

using engine::GameObject;
using namespace engine::ui;

class ToastOverlayTest : public ::testing::Test {
public:
    ToastOverlayTest() {
        UiSystem::Attach(rig.World());
        engine::RenderSystem::Attach(rig.World(), std::make_unique<engine::HeadlessBackend>());
    }
    ~ToastOverlayTest() override {
        engine::RenderSystem::Detach();
        engine::RenderSystem::SetOverlayPass({});
    }

    testing_support::TestRig rig;
};

TEST_F(ToastOverlayTest, QueuedToastsShowOneAfterAnotherForTwoSecondsEach) {
    engine::Toasts::Show("Press again to quit!");
    engine::Toasts::Show("Saved");
    struct Case {
        double at;  // seconds since posting, sampled at the end of that frame
        const char* shown;
    };
    const Case cases[] = {
        {0.1, "Press again to quit!"}, {1.9, "Press again to quit!"}, {2.1, "Saved"},
        {3.9, "Saved"},                {4.1, ""},
    };
    int frames = 0;
    for (const Case& k : cases) {
        while (frames < static_cast<int>(k.at * 60)) rig.Step(), ++frames;
        EXPECT_EQ(UiSystem::DrawnToast(), k.shown) << "at " << k.at << " s";
    }
}

TEST_F(ToastOverlayTest, TheToastDrawsAboveEveryCanvasNearTheBottomAndIsNeverHit) {
    GameObject* canvas = ui_tree::Canvas(rig.World(), 1000);
    ui_tree::Box(rig.World(), canvas, "full screen", 0, 0, 1080, 1920);
    engine::Toasts::Show("Hello");
    rig.Step();

    const engine::DrawList& list = engine::RenderSystem::LastList();
    ASSERT_GE(list.commands.size(), 3u);
    const engine::Sprites::Id box = engine::Sprites::IdOf(UiSystem::kToastBoxSprite);
    EXPECT_NE(list.commands[0].sprite, box) << "the canvas first";
    const engine::DrawCommand& text = list.commands.back();
    EXPECT_NE(text.sprite, box) << "the text last, over its box";
    EXPECT_EQ(list.commands[list.commands.size() - 2].sprite, box);
    // The box sits in the lower part of the screen, centred, and is dark.
    const engine::DrawCommand& boxCommand = list.commands[list.commands.size() - 2];
    const engine::DrawVertex& first = list.vertices[boxCommand.firstVertex];
    const engine::DrawVertex& last = list.vertices[boxCommand.firstVertex + boxCommand.quadCount * 4 - 2];
    EXPECT_LT(last.position.y, 1920 / 3.0f);
    EXPECT_GT(first.position.y, 0);
    EXPECT_NEAR((first.position.x + last.position.x) / 2, 540, 1);
    EXPECT_LT(first.color.r, 64);
    EXPECT_FALSE(engine::Sprites::Get(text.sprite).image.Empty());

    const engine::Vec2 onToast{540, (first.position.y + last.position.y) / 2};
    GameObject* hit = UiSystem::HitTest(rig.World(), onToast);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name(), "full screen") << "the toast is not a target";

    // Showing the same toast frame after frame rasterises nothing more.
    const int64_t rasters = TextRaster::TotalRasterCount();
    rig.Step(30);
    EXPECT_EQ(TextRaster::TotalRasterCount(), rasters);
}

}  // namespace
