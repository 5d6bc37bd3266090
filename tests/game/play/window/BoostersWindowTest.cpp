// The in-game boosters in a real window under Xvfb: the booster column with its badges and
// cancel, each aim preview, the beam's shot clip, the hammer, the hook's chain, and the shop and
// introduction popups, each saved as PNG and checked at points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelUtils.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPLevelData.h"
#include "game/economy/BuyBoostersPopup.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/play/GameScreen.h"
#include "game/play/HammerAnim.h"
#include "game/play/IGBHook.h"
#include "game/play/InGameBoosterButton.h"
#include "game/play/InGameBoostersWidget.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/Shooter.h"
#include "game/play/StartGamePopup.h"
#include "game/tutorials/IGBSelection.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/GreedyPlayer.h"
#include "tests/support/PictureChapter.h"
#include "tests/support/WindowRig.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using testing_support::GreedyPlayer;
using testing_support::PictureLevel;
using testing_support::WindowRig;
using Vorrendal::IGBBubbleType;

// The least colour distance between two captures that counts as a visible change. The rims of the
// preview rings are held to a lower bound of 20 instead.
constexpr int kChanged = 40;

// Rows alternate between eleven and ten cells, and the ten-cell rows start one space in. A full
// row therefore has columns 0 to 10, which the hammer test's column search relies on.
constexpr const char* kBoard = R"(
R G B R G B R G B R G
 G B R G B R G B R G
B R G B R G B R G B R
 R . G B . G B R . B
Y Y . R R . B B . Y Y
)";

// A test first writes configuration and progress, then opens a level, and only then uses the
// helpers that go through `screen`. Touches are scripted in screen pixels, and a check usually
// compares a capture from before an action with one from after it.
class BoostersWindow : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the content folder and the rig exist
    // before the chapter is written. The same board is written twice because the introduction test
    // needs a level 2.
    BoostersWindow() {
        engine::PrefsStore::Install(nullptr);
        Vorrendal::ChapterAssetsManager::UnloadAll();
        content.WriteChapter(1, testing_support::PictureChapterJson({PictureLevel::Of(kBoard), PictureLevel::Of(kBoard)}));
    }
    // The bundles are unloaded while the rig and the content folder still exist, since members are
    // destroyed only after this body.
    ~BoostersWindow() override { Vorrendal::ChapterAssetsManager::UnloadAll(); }

    // The shipped configuration, the beam taught on `beamLevel`.
    void Configure(int beamLevel) {
        // Only the beam's level is replaced, and the other shipped settings stay as they are.
        // Tests write this before Open, so the level starts with it in place.
        engine::Json config = engine::ParseJsonOr(testing_support::ShippedConfigurationText(), engine::Json::object(), "");
        config["tutorialIGBBeam"] = beamLevel;
        content.WriteText("GameConfiguration.json", engine::Dump(config));
    }
    // When the load fails, `screen` keeps its former value, so a caller must check the result
    // before using it.
    bool Open(int number) {
        Vorrendal::ChapterAssetsManager::UnloadAll();
        if (!GreedyPlayer::LoadLevel(rig, number, 3)) return false;
        screen = GreedyPlayer::Screen();
        return screen != nullptr;
    }
    // Waits at most 1200 steps, which is 20 seconds at 60 steps a second. Being allowed to shoot
    // is not enough: input must be on, a bubble loaded, and no swap or spawn still running.
    bool UntilPlayable() {
        const bool ok = rig.StepUntil(
            [&] {
                return screen->CanPlayerShoot() && screen->Shooter->isInputEnabled && screen->PlayerBubbles->currentBubble &&
                       !screen->PlayerBubbles->swappingBubbles && !screen->PlayerBubbles->spawningNextBubbles;
            },
            60 * 20);
        // Half a second more lets the picture settle before a capture. It runs after a timeout
        // too, but the result returned is the one from the wait.
        rig.Step(30);
        return ok;
    }
    // Every booster passed, with stock.
    bool OpenWithBoosters() {
        // The stored next level, 60, lies beyond the beam's teaching level, 39, although the board
        // opened below is level 1.
        Configure(39);
        Vorrendal::PPLevelData::setNextLevel(60);
        // Type i gets i + 1 pieces, except type 2, which gets none: 1, 2, 0, 4, 5, 6. The badge
        // checks and the shop test depend on these numbers.
        for (int i = 0; i < 6; ++i) Vorrendal::PPBoosterData::setIGBCount(static_cast<IGBBubbleType>(i), i == 2 ? 0 : i + 1);
        return Open(1) && UntilPlayable();
    }
    // The buttons are indexed by the booster type's number, the same numbering the stock loop
    // uses.
    Vorrendal::InGameBoosterButton* Button(IGBBubbleType type) const {
        return screen->inGameBoostersWidget->buttons[static_cast<size_t>(type)].Get();
    }
    // Calls the button's handler directly instead of scripting a touch. The booster must be in
    // stock, because the same press with none left opens the shop, as the shop test shows.
    void Arm(IGBBubbleType type) {
        Button(type)->OnButtonPressed();
        rig.Step(20);
    }
    Vec2 OnScreen(Vec3 world) const {
        const Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The midpoint of two opposite corners: (100, 200) and (180, 260) give (140, 230). The result
    // is used directly as a pixel position, with no camera projection. The object must have a
    // RectTransform.
    Vec2 UiCentre(const engine::GameObject* object) const {
        const auto c = object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return {(c.bottomLeft.x + c.topRight.x) / 2, (c.bottomLeft.y + c.topRight.y) / 2};
    }
    // A point three world units from the launcher, with angles counted from +x towards +y. For
    // example, 90 degrees gives the launcher plus (0, 3), straight up.
    Vec2 AimPoint(float degrees) const {
        const Vec3 l = screen->Shooter->LauncherPoint();
        const float r = degrees * 3.14159265f / 180;
        return OnScreen(l + Vec3{std::cos(r) * 3, std::sin(r) * 3, 0});
    }
    // The touch stays down when this returns, so a capture taken next shows the aim preview. Each
    // Hold needs a later Release.
    void Hold(Vec2 point) {
        const uint64_t f = rig.NextFrame();
        rig.Script().Press(f, point).Move(f + 1, point);
        rig.Step(12);
    }
    void Release(Vec2 point) {
        rig.Script().Release(rig.NextFrame(), point);
        rig.Step();
    }
    engine::Image Capture(const char* name) { return rig.CaptureAndSave(name); }
    static void ExpectChanged(const engine::Image& before, const engine::Image& after, Vec2 at, const std::string& what) {
        WindowRig::ExpectChanged(before, after, at, what, kChanged);
    }
    // The largest change on a circle round a world point.
    int MostChangedAround(const engine::Image& before, const engine::Image& after, Vec3 centre, float radius) const {
        int most = 0;
        // Sixteen samples stand 22.5 degrees apart, so k = 4 lies straight above the centre.
        // Taking the largest difference lets one clearly changed point suffice, even where the
        // rest of the rim matches what was there before.
        for (int k = 0; k < 16; ++k) {
            const float a = static_cast<float>(k) * 3.14159265f / 8;
            const Vec2 at = OnScreen(centre + Vec3{std::cos(a) * radius, std::sin(a) * radius, 0});
            most = std::max(most, WindowRig::ColourDistance(WindowRig::PixelAt(before, at), WindowRig::PixelAt(after, at)));
        }
        return most;
    }
    // A preview: the rings over the cells the shot will take change what those cells show.
    void CapturePreview(IGBBubbleType type, float degrees, const char* name) {
        SCOPED_TRACE(name);
        // Arming comes before the plain capture, so that the loaded booster and the cancel button
        // appear in both pictures and only the held aim sets them apart.
        Arm(type);
        const engine::Image plain = Capture((std::string(name) + "-before").c_str());
        Hold(AimPoint(degrees));
        const engine::Image shown = Capture(name);
        int rings = 0;
        // The slots form a grid of rows and columns, and an empty slot means no ring on that cell.
        const auto& slots = screen->Shooter->gridAOEAnimator;
        for (size_t r = 0; r < slots.size(); ++r)
            for (size_t c = 0; c < slots[r].size(); ++c)
                if (engine::GameObject* ring = slots[r][c].Get()) {
                    ++rings;
                    // Somewhere on the ring's rim the cell looks different; a faint ring on an
                    // empty cell less so than a bright one on a bubble.
                    EXPECT_GT(MostChangedAround(plain, shown, ring->Position(), 0.3f), 20)
                        << "the ring at " << r << "," << c;
                }
        // Without this check, a preview with no rings would pass, because the loop would have
        // tested nothing.
        EXPECT_GT(rings, 0);
        // The aim is interrupted before the touch is lifted, so the release is not meant to fire.
        // Cancelling then disarms the booster, and the next preview can use the same board and
        // stock.
        screen->Shooter->Interupt();
        Release(AimPoint(degrees));
        screen->inGameBoostersWidget->btnCancelPressed();
        rig.Step(20);
    }
    // Checks the listed sprites by name, then the rig's log for any placeholder drawn during the
    // test, which also covers sprites not in the list.
    void ExpectNoPlaceholders() {
        for (const char* name : {"igb/ColorBomb", "igb/RainbowBubble", "igb/HorizontalBomb", "igb/TapAndBlast", "igb/Beam",
                                 "igb/Hook", "igb/HookClaw", "igb/Hammer", "board/AOERing", "board/AOERingEmpty",
                                 "ui/Booster", "ui/plate", "ui/button/red", "icon/close", "icon/hand", "ui/TouchRing"})
            EXPECT_FALSE(engine::Sprites::Get(name).placeholder) << name;
        EXPECT_EQ(rig.CountLogs("drawing a placeholder"), 0);
    }

    // Declared before the rig, so the folder is created first and removed only after the window is
    // gone.
    testing_support::ContentFolder content;
    WindowRig rig;
    // Borrowed from the running scene and null until Open succeeds.
    Vorrendal::GameScreen* screen = nullptr;
};

// A macro because GTEST_SKIP returns from the function it stands in. Inside a helper it would
// leave only the helper, and the test would carry on.
#define NEEDS_DISPLAY() \
    if (!WindowRig::HasDisplay()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)"

TEST_F(BoostersWindow, TheColumnShowsItsBadgesAndCancelStandsOverItWhileArmed) {
    NEEDS_DISPLAY();
    ASSERT_TRUE(rig.IsOpen());
    ASSERT_TRUE(OpenWithBoosters());
    const engine::Image column = Capture("boosters-column");
    // The painted booster over its plate, and the badge beside it.
    for (int i = 0; i < 6; ++i) {
        const auto* button = Button(static_cast<IGBBubbleType>(i));
        ASSERT_TRUE(button->GetGameObject()->ActiveInHierarchy()) << i;
        const Vec2 centre = UiCentre(button->boosterImage->GetGameObject());
        // Compares the booster's centre with a point 400 pixels higher. Any difference in colour
        // is enough here, with no threshold.
        EXPECT_NE(WindowRig::PixelAt(column, centre), WindowRig::PixelAt(column, centre + Vec2{0, 400})) << i;
    }
    // Type 2 was given no stock, so its badge offers a purchase instead of showing 0. The hook is
    // type 5 and shows its six pieces.
    EXPECT_EQ(Button(IGBBubbleType::HorizontalBomb)->amountText->GetText(), "+");
    EXPECT_EQ(Button(IGBBubbleType::Hook)->amountText->GetText(), "6");
    Arm(IGBBubbleType::Beam);
    const engine::Image armed = Capture("boosters-cancel");
    const Vec2 cancel = UiCentre(screen->inGameBoostersWidget->GOCancelButton.Get());
    // The same point is compared before and after arming, so a button that had been visible all
    // along would fail.
    ExpectChanged(column, armed, cancel + Vec2{30, 30}, "the cancel button");
    ExpectNoPlaceholders();
}

TEST_F(BoostersWindow, EachPreviewRingsWhatTheShotWillTake) {
    NEEDS_DISPLAY();
    ASSERT_TRUE(rig.IsOpen());
    ASSERT_TRUE(OpenWithBoosters());
    CapturePreview(IGBBubbleType::ColorBomb, 90, "preview-colour-bomb");
    CapturePreview(IGBBubbleType::RainbowBubble, 96, "preview-rainbow");
    CapturePreview(IGBBubbleType::Beam, 84, "preview-beam");
    CapturePreview(IGBBubbleType::Hook, 70, "preview-hook");
    // The horizontal bomb: its stock is empty, so a free one for this look.
    Vorrendal::PPBoosterData::setIGBCount(IGBBubbleType::HorizontalBomb, 1);
    CapturePreview(IGBBubbleType::HorizontalBomb, 100, "preview-horizontal-bomb");
    ExpectNoPlaceholders();
}

// The three parts share one board and must run in this order, since the hook is aimed at what the
// beam left. Each part waits until play is possible again before the next booster is armed.
TEST_F(BoostersWindow, TheBeamsClipTheHammerAndTheHooksChainPlay) {
    NEEDS_DISPLAY();
    ASSERT_TRUE(rig.IsOpen());
    ASSERT_TRUE(OpenWithBoosters());
    {
        SCOPED_TRACE("beam");
        Arm(IGBBubbleType::Beam);
        const engine::Image before = Capture("beam-before");
        Hold(AimPoint(90));
        Release(AimPoint(90));
        // Few enough steps that the ray is still on screen when the capture is taken.
        rig.Step(8);
        const engine::Image shot = Capture("beam-shot");
        // The shot goes straight up, so a point 2.2 units above the launcher lies on its path.
        ExpectChanged(before, shot, OnScreen(screen->Shooter->LauncherPoint() + Vec3{0, 2.2f, 0}), "the beam's ray");
        ASSERT_TRUE(UntilPlayable());
    }
    {
        SCOPED_TRACE("hammer");
        Arm(IGBBubbleType::TapAndBlast);
        Vorrendal::Bubble* target = nullptr;
        // Searches row 2 from its last column, 10, down to 0 and takes the first bubble found,
        // skipping cells that are empty by now.
        for (int c = 10; c >= 0 && !target; --c) target = screen->level->GetTile(2, c);
        ASSERT_NE(target, nullptr);
        const engine::Image before = Capture("hammer-before");
        // The position is read before the tap because the strike may remove the bubble. `target`
        // is not used after this.
        const Vec2 at = OnScreen(target->GetGameObject()->Position());
        Hold(at);
        Release(at);
        rig.Step(20);
        const engine::Image strike = Capture("hammer-strike");
        ExpectChanged(before, strike, at + Vec2{0, 40}, "the hammer");
        ASSERT_TRUE(UntilPlayable());
    }
    {
        SCOPED_TRACE("hook");
        Arm(IGBBubbleType::Hook);
        const engine::Image before = Capture("hook-before");
        // Up right, into what the beam left of the board.
        Hold(AimPoint(62));
        // The aim must already have found a bubble to fetch before the touch is released.
        ASSERT_TRUE(screen->Shooter->predictedHookBubble);
        // Taken while the hook is still the loaded bubble, because the launcher may hold another
        // one after the shot. The cast also proves that the armed booster is the hook.
        auto* hook = dynamic_cast<Vorrendal::IGBHook*>(screen->PlayerBubbles->currentBubble.Get());
        ASSERT_NE(hook, nullptr);
        Release(AimPoint(62));
        rig.Step(12);
        const engine::Image chain = Capture("hook-chain");
        ASSERT_TRUE(hook->line->GetGameObject()->ActiveSelf());
        // The chain is drawn between these two points, so their midpoint lies on it however far
        // the hook has travelled.
        const Vec3 from = hook->line->Points()[0], to = hook->line->Points()[1];
        ExpectChanged(before, chain, OnScreen((from + to) * 0.5f), "the chain");
        EXPECT_GT(MostChangedAround(before, chain, hook->sprite->Position(), 0.15f), kChanged) << "the claw";
        ASSERT_TRUE(UntilPlayable());
    }
    ExpectNoPlaceholders();
}

TEST_F(BoostersWindow, TheShopAndTheIntroductionPopupShow) {
    NEEDS_DISPLAY();
    ASSERT_TRUE(rig.IsOpen());
    ASSERT_TRUE(OpenWithBoosters());
    const engine::Image before = Capture("shop-before");
    // With no stock, this press opens the shop instead of arming the bomb.
    Button(IGBBubbleType::HorizontalBomb)->OnButtonPressed();
    rig.Step(40);
    auto* shop = dynamic_cast<Vorrendal::BuyBoostersPopup*>(screen->TopPopup());
    ASSERT_NE(shop, nullptr);
    const engine::Image open = Capture("buy-boosters-popup");
    ExpectChanged(before, open, UiCentre(shop->imgBooster->GetGameObject()), "the booster's picture");
    shop->Close();
    rig.Step(60);
    ExpectNoPlaceholders();
}

TEST_F(BoostersWindow, TheIntroductionHoldsTheRealButtonWithTheHandAboveIt) {
    NEEDS_DISPLAY();
    ASSERT_TRUE(rig.IsOpen());
    // The beam taught on level 2.
    Configure(2);
    Vorrendal::PPLevelData::setNextLevel(2);
    ASSERT_TRUE(Open(2));
    // Waits up to 20 seconds for the introduction itself to be on top, so other popups shown
    // earlier do not end the wait.
    ASSERT_TRUE(rig.StepUntil([&] { return dynamic_cast<Vorrendal::IGBSelection*>(screen->TopPopup()) != nullptr; }, 1200));
    rig.Step(40);
    auto* intro = static_cast<Vorrendal::IGBSelection*>(screen->TopPopup());
    const engine::Image stage1 = Capture("igb-selection-popup");
    const Vec2 hand = UiCentre(intro->GOHand.Get());
    const Vec2 button = UiCentre(Button(IGBBubbleType::Beam)->GetGameObject());
    // The hand, and the button below, are each compared with a point 300 pixels to the left in the
    // same frame, as there is no earlier capture to compare with.
    EXPECT_NE(WindowRig::PixelAt(stage1, hand), WindowRig::PixelAt(stage1, hand + Vec2{-300, 0})) << "the hand";
    EXPECT_NE(WindowRig::PixelAt(stage1, button), WindowRig::PixelAt(stage1, button + Vec2{-300, 0})) << "the button";
    ExpectNoPlaceholders();
}

}  // namespace
