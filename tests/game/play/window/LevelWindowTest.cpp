// The first level in a real window under Xvfb: an aim that reflects off a side wall draws the
// line and the ghost, the shot flies, and its group pops. The three frames are saved as PNG and
// checked at points on the projected path, at the ghost cell, on the shot and where the group was.
// Then the HUD: a star lit on its marker once the score passed its threshold; and, in a window of
// the logical screen's size, the HUD, the launcher, the shots plate and the hint hand as painted.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/storage/PrefsStore.h"
#include "game/art/SpriteAnchors.h"
#include "game/board/Bubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/board/GameState.h"
#include "game/play/GameScreen.h"
#include "game/play/GoalCounts.h"
#include "game/play/HUDGoals.h"
#include "game/play/IdleStateAnimation.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/PredictionBubble.h"
#include "game/play/ScoreWidget.h"
#include "game/play/Shooter.h"
#include "tests/support/GreedyPlayer.h"
#include "tests/support/WindowRig.h"

namespace {

using engine::Rgba8;
using engine::Vec2;
using engine::Vec3;
using testing_support::GreedyPlayer;
using testing_support::WindowRig;

// A seed whose first launcher colour pops a group through a one-bounce shot.
constexpr uint64_t kSeed = 10;

Vec2 OnScreen(Vec3 world) {
    const Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vec3 Along(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// A see-through layer of `alpha` and colour `over` drawn on `under`.
Rgba8 Blend(Rgba8 under, engine::Color over, float alpha) {
    const auto mix = [alpha](uint8_t u, float o) {
        return static_cast<uint8_t>(std::clamp(u * (1 - alpha) + o * 255 * alpha, 0.0f, 255.0f));
    };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), 255};
}

// The aim line is white, from 0.9 opaque at the launcher to 0.3 at its end: every channel rises
// by at least 0.3 of the way to white.
void ExpectLineOver(Rgba8 under, Rgba8 seen, const char* what) {
    const auto lifted = [](uint8_t u, uint8_t s) { return s + 6 >= u + (255 - u) * 0.3f; };
    EXPECT_TRUE(lifted(under.r, seen.r) && lifted(under.g, seen.g) && lifted(under.b, seen.b))
        << what << ": " << WindowRig::Show(seen) << " over " << WindowRig::Show(under);
    EXPECT_GT(WindowRig::ColourDistance(under, seen), 20) << what;
}

// Level 1 in a window on the fixed seed, its screen loaded.
class LevelWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!WindowRig::HasDisplay()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
        engine::PrefsStore::Install(nullptr);
        window = std::make_unique<WindowRig>(width, height);
        ASSERT_TRUE(window->IsOpen());
        Vorrendal::ChapterAssetsManager::UnloadAll();
        ASSERT_TRUE(GreedyPlayer::LoadLevel(*window, 1, kSeed));
        screen = GreedyPlayer::Screen();
        ASSERT_TRUE(screen && screen->Shooter && screen->PlayerBubbles && screen->GameLogic && screen->levelInfo);
    }

    // Play reached, and the HUD's fade settled.
    void UntilPlayWithTheHud() {
        ASSERT_TRUE(window->StepUntil([&] { return screen->CanPlayerShoot(); }, 60 * 20))
            << "the start chain never reached play";
        window->Step(90);
    }
    // A score past the first star, handed over as the turn logic does, until the star has landed.
    void LightTheFirstStar(Vorrendal::ScoreWidget& widget) {
        const int score = screen->levelInfo->Star1Score + 140;
        ASSERT_LT(score, screen->levelInfo->Star2Score);
        screen->GameLogic->gameState->Score = score;
        widget.UpdateProgressBar(score);
        ASSERT_TRUE(window->StepUntil([&] { return widget.com1; }, 120)) << "the star never landed";
    }

    int width = 540, height = 960;
    std::unique_ptr<WindowRig> window;
    Vorrendal::GameScreen* screen = nullptr;
};

// The same level in a window of the logical screen's own size, where a sprite drawn at its painted
// size shows its pixels one to one.
class LevelWindowFullSizeTest : public LevelWindowTest {
protected:
    LevelWindowFullSizeTest() { width = 1080, height = 1920; }
};

TEST_F(LevelWindowTest, AWallBounceAimDrawsTheLineAndGhostThenTheShotFliesAndPops) {
    WindowRig& rig = *window;
    Vorrendal::Shooter& shooter = *screen->Shooter;
    Vorrendal::PlayerBubbles& queue = *screen->PlayerBubbles;
    Vorrendal::GameLogic& logic = *screen->GameLogic;
    const auto playable = [&] {
        return screen->CanPlayerShoot() && shooter.isInputEnabled && queue.currentBubble && !queue.swappingBubbles &&
               !queue.spawningNextBubbles;
    };
    ASSERT_TRUE(rig.StepUntil(playable, 60 * 20)) << "the start chain never reached play";
    rig.Step(30);  // the HUD's fade settles

    // The largest group that one bounce off a side wall reaches.
    GreedyPlayer player(rig);
    std::optional<GreedyPlayer::Choice> aim;
    for (const GreedyPlayer::Choice& c : player.Candidates())
        if (c.bounces == 1 && c.group >= 3 && (!aim || c.group > aim->group)) aim = c;
    ASSERT_TRUE(aim) << "seed " << kSeed << " offers no popping one-bounce shot";
    const auto predicted = shooter.PredictAim(aim->screenPoint);
    ASSERT_TRUE(predicted && predicted->cell && predicted->path.size() == 3u);
    const std::vector<Vec3> path = predicted->path;
    const Vec3 cell{predicted->cell->Position.x, predicted->cell->Position.y, 0};

    // Where the line and the ghost will be, before any aim.
    const Vec2 onFirstLeg = OnScreen(Along(path[0], path[1], 0.45f));
    const Vec2 onSecondLeg = OnScreen(Along(path[1], path[2], 0.3f));
    // Beside the last leg, so the line's end does not cover it, inside the ghost's disc.
    const Vec3 leg = path[2] - path[1];
    const Vec3 across = Vec3{-leg.y, leg.x, 0} / leg.Length();
    const Vec2 inGhost = OnScreen(cell + across * 0.12f);
    const std::optional<engine::Image> idle = rig.CaptureFrame();
    ASSERT_TRUE(idle);

    rig.Script().Press(rig.NextFrame(), aim->screenPoint);
    rig.Step(12);
    ASSERT_FALSE(shooter.lineHidden);
    ASSERT_EQ(shooter.listLinePoints.size(), 3u);
    ASSERT_TRUE(shooter.GOPredictionBubble->ActiveSelf());
    EXPECT_FALSE(rig.SavePng("level_aim").empty());
    const std::optional<engine::Image> aiming = rig.CaptureFrame();
    ASSERT_TRUE(aiming);
    ExpectLineOver(WindowRig::PixelAt(*idle, onFirstLeg), WindowRig::PixelAt(*aiming, onFirstLeg),
                   "the line from the launcher to the wall");
    ExpectLineOver(WindowRig::PixelAt(*idle, onSecondLeg), WindowRig::PixelAt(*aiming, onSecondLeg),
                   "the line after the wall");
    const engine::Color tint = Vorrendal::PredictionBubble::TintFor(queue.currentBubble->GetGameObject());
    WindowRig::ExpectColours(*aiming, {{"the ghost in the predicted cell", inGhost,
                                        Blend(WindowRig::PixelAt(*idle, inGhost), tint, 0.6f), 24}});

    // Released: the shot leaves along the path.
    const engine::Ref<Vorrendal::Bubble> shot = queue.currentBubble;
    ASSERT_TRUE(shot);
    std::vector<std::pair<int, int>> before;
    for (int r = 0; r < screen->level->Rows + 2; ++r)
        for (int c = 0; c < 11; ++c)
            if (screen->level->GetTile(r, c)) before.emplace_back(r, c);
    rig.Script().Release(rig.NextFrame(), aim->screenPoint);
    ASSERT_TRUE(rig.StepUntil(
        [&] { return shot && engine::Distance(shot->GetGameObject()->Position().XY(), path[0].XY()) > 1.5f; }, 120))
        << "the shot never left the launcher";
    EXPECT_FALSE(rig.SavePng("level_shot").empty());
    const std::optional<engine::Image> flying = rig.CaptureFrame();
    ASSERT_TRUE(flying);
    const Vec2 shotAt = OnScreen(shot->GetGameObject()->Position());
    EXPECT_GT(WindowRig::ColourDistance(WindowRig::PixelAt(*idle, shotAt), WindowRig::PixelAt(*flying, shotAt)), 40)
        << "the shot shows in flight";
    EXPECT_TRUE(shooter.lineHidden);

    // The group pops; where its bubbles were, the backdrop shows again.
    ASSERT_TRUE(rig.StepUntil([&] { return !logic.HasPendingWork() && playable(); }, 60 * 10));
    rig.Step(30);
    EXPECT_FALSE(rig.SavePng("level_popped").empty());
    const std::optional<engine::Image> popped = rig.CaptureFrame();
    ASSERT_TRUE(popped);
    int gone = 0;
    for (const auto& [r, c] : before) {
        if (screen->level->GetTile(r, c)) continue;
        ++gone;
        const Vec3 at = Vorrendal::LevelUtils::getGamePositionFromGridPosition(r, c, logic.layoutInfo,
                                                                              logic.GOTopLine.Get());
        const Vec2 p = OnScreen(at);
        EXPECT_GT(WindowRig::ColourDistance(WindowRig::PixelAt(*idle, p), WindowRig::PixelAt(*popped, p)), 40)
            << "cell (" << r << ", " << c << ") no longer shows its bubble";
    }
    EXPECT_GE(gone, aim->group - 1) << "the group, less the shot itself";
}

// The HUD of level 1 as the player sees it: the goal's icon and count beside the score, and the
// first star lit on its marker once the score passed its threshold and the star has landed.
TEST_F(LevelWindowTest, TheHudShowsTheGoalAndTheStarLitAtItsMarker) {
    WindowRig& rig = *window;
    ASSERT_NO_FATAL_FAILURE(UntilPlayWithTheHud());
    auto* widget = rig.World().FindObjectOfType<Vorrendal::ScoreWidget>();
    auto* goals = rig.World().FindObjectOfType<Vorrendal::HUDGoals>();
    ASSERT_TRUE(widget && widget->star1Image && widget->star2Image && goals && goals->txtObjectiveCount);
    const Vec2 marker1 = widget->star1Image->GetGameObject()->Position().XY();
    const Vec2 marker2 = widget->star2Image->GetGameObject()->Position().XY();
    const std::optional<engine::Image> before = rig.CaptureFrame();
    ASSERT_TRUE(before);

    ASSERT_NO_FATAL_FAILURE(LightTheFirstStar(*widget));
    rig.Step(10);
    EXPECT_FALSE(rig.SavePng("level_hud_star_lit").empty());
    const std::optional<engine::Image> lit = rig.CaptureFrame();
    ASSERT_TRUE(lit);

    // Marker 1 shows the lit star's own colours, its middle and its rim (which sets it off the
    // bar's gold fill); marker 2 still shows the empty star it showed before.
    const engine::Image& star = engine::Sprites::Get(widget->star1Image->OnSprite).image;
    const auto* markerRect = widget->star1Image->GetGameObject()->GetComponent<engine::ui::RectTransform>();
    const engine::ui::WorldCorners box = markerRect->GetWorldCorners();
    const float size = box.topRight.y - box.bottomRight.y;
    ASSERT_GT(size, 20) << "a marker large enough to read";
    constexpr float kRim = 0.41f;  // of the star's height above its middle: between its two points
    const Rgba8 middle = star.At(star.Width() / 2, star.Height() / 2);
    const Rgba8 rim = star.At(star.Width() / 2, static_cast<int>(star.Height() * (0.5f - kRim)));
    ASSERT_GT(WindowRig::ColourDistance(rim, middle), 40) << "the lit star has a rim of its own colour";
    WindowRig::ExpectColours(*lit, {{"the lit star's middle on marker 1", marker1, middle, 30},
                                    {"the lit star's rim on marker 1", marker1 + Vec2{0, size * kRim}, rim, 40}});
    EXPECT_GT(WindowRig::ColourDistance(WindowRig::PixelAt(*before, marker1), WindowRig::PixelAt(*lit, marker1)), 40)
        << "marker 1 changed from its empty star";
    EXPECT_LE(WindowRig::ColourDistance(WindowRig::PixelAt(*before, marker2), WindowRig::PixelAt(*lit, marker2)), 12)
        << "marker 2 is still empty";
    EXPECT_EQ(goals->txtObjectiveCount->GetText(),
              std::to_string(Vorrendal::GoalCounts::Occupied(screen->level->Tiles)));
}

// Level 1 in play as the player sees it on a full-size screen: the top bar's rounded ends drawn
// one to one, the goal and the lit first star in it, the launcher's base round the shot, the
// shots left white on their plate beside a bubble, and the hint hand pointing at its ring.
TEST_F(LevelWindowFullSizeTest, TheHudTheLauncherTheShotsPlateAndTheHintHandRead) {
    WindowRig& rig = *window;
    ASSERT_NO_FATAL_FAILURE(UntilPlayWithTheHud());
    auto* widget = rig.World().FindObjectOfType<Vorrendal::ScoreWidget>();
    auto* goals = rig.World().FindObjectOfType<Vorrendal::HUDGoals>();
    auto* hint = rig.World().FindObjectOfType<Vorrendal::IdleStateAnimation>();
    ASSERT_TRUE(widget && widget->star1Image && goals && goals->txtObjectiveCount && hint && hint->canvasGroup &&
                hint->GOHand && screen->launcherBase && screen->PlayerBubbles->numBubblesText);
    ASSERT_NO_FATAL_FAILURE(LightTheFirstStar(*widget));
    // The hint comes after a few idle seconds; once it has faded in, the press is under way.
    ASSERT_TRUE(rig.StepUntil([&] { return hint->canvasGroup->Alpha() >= 1.0f; }, 60 * 10)) << "no hint";
    rig.Step(20);
    ASSERT_GE(hint->canvasGroup->Alpha(), 1.0f);
    EXPECT_FALSE(rig.SavePng("level_full_size_hud_launcher_hint").empty());
    const std::optional<engine::Image> frame = rig.CaptureFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->Width(), 1080) << "one window pixel per logical pixel";

    // The bar's left end is painted at the size it is drawn: its opaque pixels are the sprite's own.
    const engine::SpriteData& bar = engine::Sprites::Get("ui/TopBar");
    int endPixels = 0, offPixels = 0;
    for (int y = 0; y < bar.border.top; ++y)
        for (int x = 0; x < bar.border.left; ++x) {
            const Rgba8 painted = bar.image.At(x, y);
            if (painted.a < 255) continue;
            ++endPixels;
            if (WindowRig::ColourDistance(frame->At(x, y), painted) > 6) ++offPixels;
        }
    EXPECT_GT(endPixels, bar.border.top * bar.border.left / 2);
    EXPECT_EQ(offPixels, 0) << "of " << endPixels << " pixels of the bar's rounded end";

    // Marker 1 shows the lit star; the goal's count is drawn white on the bar.
    const engine::Image& star = engine::Sprites::Get(widget->star1Image->OnSprite).image;
    const auto within = [&](const engine::GameObject* object) {
        const engine::ui::WorldCorners c = object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return std::pair{Vec2{c.bottomLeft.x, c.bottomLeft.y}, Vec2{c.topRight.x, c.topRight.y}};
    };
    // Pixels of an upright box near white: what light text on it draws.
    const auto whitePixels = [&](const engine::GameObject* object) {
        const auto [low, high] = within(object);
        int count = 0;
        for (float y = low.y; y < high.y; y += 1)
            for (float x = low.x; x < high.x; x += 1) {
                const Rgba8 c = WindowRig::PixelAt(*frame, {x, y});
                if (c.r > 225 && c.g > 225 && c.b > 225) ++count;
            }
        return count;
    };
    const Vec2 marker1 = widget->star1Image->GetGameObject()->Position().XY();
    WindowRig::ExpectColours(
        *frame, {{"the lit star's middle on marker 1", marker1, star.At(star.Width() / 2, star.Height() / 2), 30}});
    EXPECT_GT(whitePixels(goals->txtObjectiveCount->GetGameObject()), 300) << "the goal's count";

    // The launcher's base: its ring beside the shot and its stand below, as painted.
    const engine::Image& base = engine::Sprites::Get("board/Launcher").image;
    const Vec3 ring = screen->launcherBase->Position();
    const float pixel = screen->tileWidth / (static_cast<float>(base.Width()) / Vorrendal::Art::LauncherBase::kTiles);
    const Vec2 ringCentre = Vorrendal::Art::LauncherBase::kRing;
    const auto basePixel = [&](Vec2 p) {
        const Vec3 at = ring + Vec3{(p.x - ringCentre.x) * pixel, (ringCentre.y - p.y) * pixel, 0};
        return WindowRig::ColourProbe{"the launcher's base", OnScreen(at),
                                      base.At(static_cast<int>(p.x), static_cast<int>(p.y)), 24};
    };
    WindowRig::ExpectColours(*frame, {basePixel({ringCentre.x - 60, ringCentre.y}),
                                      basePixel({ringCentre.x + 60, ringCentre.y}),
                                      basePixel({ringCentre.x, 176})});

    // The shots left: white digits on the dark plate, beside its bubble.
    engine::GameObject* counter = screen->PlayerBubbles->numBubblesText->GetGameObject();
    engine::GameObject* plate = counter->Parent();
    ASSERT_EQ(plate->Name(), "ShotsPlate");
    const auto [plateLow, plateHigh] = within(plate);
    const engine::Image& plateSprite = engine::Sprites::Get("ui/plate").image;
    const engine::Image& bubble = engine::Sprites::Get("ui/ShotsBubble").image;
    WindowRig::ExpectColours(
        *frame,
        {{"the shots plate, below the number", {(plateLow.x + plateHigh.x) / 2, plateLow.y + 18},
          plateSprite.At(plateSprite.Width() / 2, plateSprite.Height() - 18), 16},
         {"the shots bubble", plate->Find("ShotsIcon")->Position().XY(),
          bubble.At(bubble.Width() / 2, bubble.Height() / 2), 24}});
    EXPECT_EQ(screen->PlayerBubbles->numBubblesText->GetText(), std::to_string(screen->PlayerBubbles->NumBubblesLeft));
    EXPECT_GT(whitePixels(counter), 300) << "the shots left";

    // The hint hand over the floor: the middle of its sprite, inside the fist, shows the hand.
    const engine::Image& hand = engine::Sprites::Get("ui/Hand").image;
    const Rgba8 palm = hand.At(hand.Width() / 2, hand.Height() / 2);
    ASSERT_EQ(palm.a, 255) << "the sprite's middle is inside the hand";
    const engine::ui::WorldCorners h = hint->GOHand->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const Vec2 handMiddle{(h.bottomLeft.x + h.topRight.x) / 2, (h.bottomLeft.y + h.topRight.y) / 2};
    WindowRig::ExpectColours(*frame, {{"the hint hand's palm", handMiddle, palm, 30}});
}

}  // namespace
