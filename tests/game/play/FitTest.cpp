// The level scene's screen fit on the rig's screen shapes: cameras, pillars, the HUD inset, the
// top bar and its extra band, and the same result on every refit of the same level.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BubblePool.h"
#include "game/board/LevelInfo.h"
#include "game/board/ObjectPool.h"
#include "game/play/FixedAspectRatio.h"
#include "game/play/GameScreen.h"
#include "game/play/TileSize.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;

constexpr float kTile = 0.536f;
constexpr float kBarHeight = 180;
constexpr float kBandHeight = 20;

// What a fit leaves behind.
struct FitState {
    float cameraSize = 0;
    bool pillarShown = false;
    engine::Vec2 wrapperOffsetMin, wrapperOffsetMax;
    bool bandShown = false;
    float bandHeight = 0;
    float barY = 0;
    float barHeight = 0;
    float barAlpha = 0;
    const engine::GameObject* holderParent = nullptr;
    bool topBarFade = false;
    float scrollOffset = 0;
    bool operator==(const FitState&) const = default;
};

class FitTest : public ::testing::Test {
protected:
    FitTest() {
        engine::PrefsStore::Install(nullptr);
        engine::Screen::ResetSize();
        FixedAspectRatio::TopBarFade = true;
        FixedAspectRatio::scrollOffset = 0;
        level.Columns = 11;
        GameScreen::baseOrthographicSize = kTile * 11 * 1.02f * 1.7777778f * 0.5f;
    }

    // The scene: pools to measure the tile in, a camera, pillars, and the HUD with the top bar
    // (canvas / wrapper / top area / band and bar).
    void BuildScene() {
        engine::World& world = rig.World();
        pools = engine::Templates::Load(BubblePool::kPoolsTemplate).Instantiate();
        for (ObjectPool* pool : pools->GetComponentsInChildren<ObjectPool>(true)) pool->Initialize();

        camera = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
        pillar = world.CreateObject("Pillar");
        hud = world.CreateObject("HUDCanvas");
        hud->AddComponent<engine::ui::Canvas>();
        hud->AddComponent<engine::ui::CanvasScaler>();
        hud->AddComponent<engine::ui::RectTransform>();
        wrapper = world.CreateObject("Wrapper", hud);
        auto* wrapperRect = wrapper->AddComponent<engine::ui::RectTransform>();
        wrapperRect->SetAnchors({0, 0}, {1, 1});
        wrapperRect->SetSizeDelta({0, 0});
        topArea = world.CreateObject("TopArea", wrapper);
        auto* areaRect = topArea->AddComponent<engine::ui::RectTransform>();
        areaRect->SetAnchors({0, 0}, {1, 1});
        areaRect->SetSizeDelta({0, 0});
        auto topRect = [&](const char* name, float height) {
            auto* rect = world.CreateObject(name, topArea)->AddComponent<engine::ui::RectTransform>();
            rect->SetAnchors({0, 1}, {1, 1});
            rect->SetPivot({0.5f, 1});
            rect->SetSizeDelta({0, height});
            return rect;
        };
        band = topRect("LetterU", kBandHeight);
        bar = topRect("LetterU2", kBarHeight);
        bar->GetGameObject()->AddComponent<engine::ui::Image>()->SetColor({0.2f, 0.3f, 0.4f, 1});

        fit = world.CreateObject("AspectRatio")->AddComponent<FixedAspectRatio>();
        fit->Cameras = {camera};
        fit->Pillars = {pillar};
        fit->HUDCanvasWrapper = wrapper;
        fit->LetterU = band;
        fit->LetterU2 = bar;
    }

    FitState State() const {
        auto* wrapperRect = wrapper->GetComponent<engine::ui::RectTransform>();
        return {camera->OrthographicSize(),
                pillar->ActiveSelf(),
                wrapperRect->OffsetMin(),
                wrapperRect->OffsetMax(),
                band->GetGameObject()->ActiveSelf(),
                band->Rect().height,
                bar->AnchoredPosition().y,
                bar->Rect().height,
                bar->GetComponent<engine::ui::Image>()->GetColor().a,
                topArea->Parent(),
                FixedAspectRatio::TopBarFade,
                FixedAspectRatio::scrollOffset};
    }

    testing_support::TestRig rig;
    LevelInfo level;
    engine::GameObject* pools = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* pillar = nullptr;
    engine::GameObject* hud = nullptr;
    engine::GameObject* wrapper = nullptr;
    engine::GameObject* topArea = nullptr;
    engine::ui::RectTransform* band = nullptr;
    engine::ui::RectTransform* bar = nullptr;
    FixedAspectRatio* fit = nullptr;
};

TEST_F(FitTest, EachScreenShapeGetsItsCameraHudAndTopBar) {
    const float reference = GameScreen::baseOrthographicSize;
    const struct {
        const char* name;
        int width, height;
        float notch;  // unsafe pixels at the top
        bool wide;
        float cameraSize;
        float inset;       // the HUD wrapper's side offsets
        bool bandPath;     // the extra band above the top bar
        bool bandShown;
        float bandHeight;  // when shown
        float barY, barHeight;
    } cases[] = {
        // 9:16 takes the tall path with a band of about 0: the standard bar.
        {"9:16", 1080, 1920, 0, false, reference, 0, false, false, 0, 0, kBarHeight},
        // 20:9: 1.25 times the size, a band of 214: 34 units more than the bar, over the band's 20.
        {"20:9", 1080, 2400, 0, false, reference * 1.25f, 0, true, true, 34, -34, kBarHeight},
        // 4:3 is wide: pillars, the reference size, the HUD over 1.024 / r of the width.
        {"4:3", 1440, 1920, 0, true, reference, (1440 - 1.024f * 1440 / (1440.0f / 1920 / (9.0f / 16))) / 2, false, false, 0,
         0, kBarHeight},
        // A notch taller than the band: the band grows to the notch, the bar sits below it.
        {"tall notch", 1080, 2400, 150, false, reference * 1.25f, 0, true, true, 150, -150, kBarHeight},
        // A notch on an exact 9:16 screen: the standard bar moves below the unsafe strip.
        {"9:16 notch", 1080, 1920, 96, false, reference, 0, false, false, 0, -96, kBarHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.SetScreen(c.width, c.height);
        if (c.notch > 0)
            rig.SetSafeArea({0, 0, static_cast<float>(c.width), static_cast<float>(c.height) - c.notch});
        BuildScene();
        GameScreen::LevelLoaded.Raise(level);
        const FitState first = State();

        EXPECT_NEAR(first.cameraSize, c.cameraSize, 2e-3);
        EXPECT_EQ(first.pillarShown, c.wide);
        EXPECT_NEAR(first.wrapperOffsetMin.x, c.inset, 1e-2);
        EXPECT_NEAR(first.wrapperOffsetMax.x, -c.inset, 1e-2);
        EXPECT_EQ(first.topBarFade, !c.bandPath);
        EXPECT_FLOAT_EQ(first.scrollOffset, c.bandPath ? kTile / 2 : 0.0f);
        EXPECT_EQ(first.bandShown, c.bandShown);
        if (c.bandShown) {
            EXPECT_NEAR(first.bandHeight, c.bandHeight, 0.5f);
        }
        EXPECT_NEAR(first.barY, c.barY, 0.5f);
        EXPECT_NEAR(first.barHeight, c.barHeight, 1e-3);
        EXPECT_EQ(first.barAlpha, c.bandPath ? 1.0f : 0.0f) << "the standard bar is clear";
        EXPECT_EQ(first.holderParent, c.bandPath ? hud : wrapper) << "the top area leaves the inset wrapper";
        EXPECT_NEAR(fit->referenceOrthographicSize, reference, 1e-6);

        // A restart in place fits the same level again: nothing moves further.
        for (int again = 0; again < 2; ++again) {
            GameScreen::LevelLoaded.Raise(level);
            EXPECT_EQ(State(), first) << "refit " << again + 2;
        }
        rig.World().Destroy(fit->GetGameObject());
        rig.Step();
        rig.SetScreen(1080, 1920);
    }
}

TEST_F(FitTest, ABandShorterThanTheBandRectGrowsTheBarInstead) {
    // 1080 x 2100: size 1.09 times the reference, a band of about 80 units; with a bar of 60 the
    // extra 20 is less than the band rect's 40, so the band hides and the bar takes it.
    rig.SetScreen(1080, 2100);
    BuildScene();
    bar->SetSizeDelta({0, 60});
    band->SetSizeDelta({0, 40});
    GameScreen::LevelLoaded.Raise(level);
    const float size = kTile * 11 * 1.02f * (2100.0f / 1080) * 0.5f;
    const float c = GameScreen::baseOrthographicSize;
    const float extra = (size - c) / (6.6797f - c) * 214 - 60;
    ASSERT_LT(extra, 40);
    EXPECT_FALSE(band->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(bar->AnchoredPosition().y, 0);
    EXPECT_NEAR(bar->Rect().height, 60 + extra, 1e-2);
    EXPECT_FALSE(FixedAspectRatio::TopBarFade);
    GameScreen::LevelLoaded.Raise(level);
    EXPECT_NEAR(bar->Rect().height, 60 + extra, 1e-2) << "the bar does not keep growing";
}

TEST_F(FitTest, TheTileIsMeasuredOnALentRedBubbleAndRoundedToThreeDecimals) {
    BuildScene();
    auto* pool = rig.World().FindObjectOfType<BubblePool>();
    ASSERT_NE(pool, nullptr);
    ObjectPool* reds = pool->GetColorBubblePool(ColorBubbleType::Red);
    ASSERT_NE(reds, nullptr);
    const int idle = reds->IdleCount();
    const std::optional<float> radius = RedBubbleRadius(pool);
    ASSERT_TRUE(radius);
    EXPECT_EQ(reds->IdleCount(), idle) << "the measured bubble goes back to its pool";
    EXPECT_FLOAT_EQ(TileSizeFromRadius(*radius), kTile);
    EXPECT_FALSE(RedBubbleRadius(nullptr)) << "no pools, no radius";
    // 2 r less 6 %, to 3 decimals: 0.5358 and 0.5828 round up, 0.4512 down.
    for (const auto& [r, tile] : {std::pair{0.285f, 0.536f}, std::pair{0.31f, 0.583f}, std::pair{0.24f, 0.451f},
                                  std::pair{0.0f, 0.0f}})
        EXPECT_FLOAT_EQ(TileSizeFromRadius(r), tile) << "radius " << r;
}

TEST_F(FitTest, ADestroyedFitNoLongerListens) {
    BuildScene();
    rig.World().Destroy(fit->GetGameObject());
    rig.Step();
    camera->SetOrthographicSize(1);
    GameScreen::LevelLoaded.Raise(level);
    EXPECT_EQ(camera->OrthographicSize(), 1);
}

}  // namespace
