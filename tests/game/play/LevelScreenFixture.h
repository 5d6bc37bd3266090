#pragma once
// The level scene "GameScreen" on the headless rig, playing chapter-1 levels written as board
// pictures into a content folder of the test's own, with input injected at screen points.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/board/BubbleFactory.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/ListShuffle.h"
#include "game/data/PPLevelData.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/play/GameScreen.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/Shooter.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/PictureChapter.h"
#include "tests/support/TestRig.h"

namespace level_screen_tests {

// Two full rows of mixed colours: a level that neither ends nor clears on its first shots.
inline constexpr const char* kMixedRows = R"(
R G B R G B R G B R G
 G B R G B R G B R G
)";

class LevelScreenFixture : public ::testing::Test {
protected:
    LevelScreenFixture() {
        engine::PrefsStore::Install(nullptr);
        engine::Screen::ResetSize();
        Vorrendal::ChapterAssetsManager::UnloadAll();
        Vorrendal::ListShuffle::Rng.Seed(20240611);
        Vorrendal::PPLevelData::isNextLevelCall = false;
        // Buttons hear clicks, as in the program.
        engine::ui::UiSystem::Attach(rig.World());
        WriteTeachingLevels();
    }
    // The shipped teaching levels of the in-game boosters, the rest of the configuration left at
    // its defaults: a booster shows on the HUD only once the player has passed its level.
    void WriteTeachingLevels() {
        const auto shipped = engine::ParseJson(testing_support::ShippedConfigurationText());
        engine::Json levels = engine::Json::object();
        if (shipped.value)
            for (const char* key : {"tutorialIGBColorBomb", "tutorialIGBRainbowBubble", "tutorialIGBHorizontalBomb",
                                    "tutorialIGBTapAndBlast", "tutorialIGBBeam", "tutorialIGBHook"})
                if (shipped.value->contains(key)) levels[key] = (*shipped.value)[key];
        content.WriteText("GameConfiguration.json", engine::Dump(levels));
    }
    ~LevelScreenFixture() override { Vorrendal::ChapterAssetsManager::UnloadAll(); }

    // Writes chapter 1 and opens the scene on `number`, its colour order stored first.
    void Open(const std::vector<testing_support::PictureLevel>& levels, int number = 1) {
        content.WriteChapter(1, testing_support::PictureChapterJson(levels));
        OpenWritten(number);
    }
    // Opens the scene on `number` of the chapter file already in the content folder.
    void OpenWritten(int number) {
        // Content changed: nothing loaded before may be reused.
        Vorrendal::ChapterAssetsManager::UnloadAll();
        Vorrendal::ChapterAssetsManager* chapters = Vorrendal::ChapterAssetsManager::Instance();
        chapters->currentLoadedBundle.reset();
        chapters->currentLoadedChapterNumber = -1;
        Vorrendal::PPLevelData::setLastPlayedLevel(number);
        if (auto record = Vorrendal::ChapterAssetsManager::Instance()->getLevelInfo(number))
            Vorrendal::BubbleFactory::StoreShuffledColors(*record);
        rig.World().LoadScene(Vorrendal::GameScreen::kSceneName);
        rig.Step();
        engine::World& world = rig.World();
        screen = world.FindObjectOfType<Vorrendal::GameScreen>();
        shooter = world.FindObjectOfType<Vorrendal::Shooter>();
        queue = world.FindObjectOfType<Vorrendal::PlayerBubbles>();
        logic = world.FindObjectOfType<Vorrendal::GameLogic>();
    }

    // Steps until the player may shoot.
    bool UntilPlayable(int maxFrames = 1200) {
        return rig.StepUntil(
            [&] {
                return screen && screen->CanPlayerShoot() && shooter->isInputEnabled && queue->currentBubble &&
                       !queue->swappingBubbles && !queue->spawningNextBubbles;
            },
            maxFrames);
    }
    void OpenAndPlay(const std::vector<testing_support::PictureLevel>& levels, int number = 1) {
        Open(levels, number);
        ASSERT_TRUE(UntilPlayable()) << "the level never became playable";
    }

    engine::Vec2 ScreenOf(engine::Vec3 world) const {
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    engine::Vec3 Launcher() const { return shooter->LauncherPoint(); }
    // A screen point `distance` world units from the launcher at `degrees` above +x.
    engine::Vec2 AimPoint(double degrees, float distance = 3.0f) const {
        const double r = degrees * 3.14159265358979323846 / 180.0;
        const engine::Vec3 w = Launcher() + engine::Vec3{static_cast<float>(std::cos(r)) * distance,
                                                         static_cast<float>(std::sin(r)) * distance, 0};
        return ScreenOf(w);
    }

    // Pressed, held one frame (the press frame does no move), then held `moreFrames`.
    void PressAndHold(engine::Vec2 point, int moreFrames = 0) {
        const uint64_t f = rig.NextFrame();
        rig.Script().Press(f, point);
        rig.Step(2 + moreFrames);
    }
    void Release(engine::Vec2 point) {
        rig.Script().Release(rig.NextFrame(), point);
        rig.Step();
    }
    void Click(engine::Vec2 point) {
        PressAndHold(point);
        Release(point);
    }
    // Steps until the shot's turn is over and the launcher is ready again.
    bool UntilTurnDone(int maxFrames = 2400) {
        rig.Step();
        return rig.StepUntil(
            [&] {
                if (logic->gameHasEnded) return !logic->HasPendingWork();
                // The advance's moves start on the frame after the turn ends.
                return !logic->HasPendingWork() && !queue->swappingBubbles && !queue->spawningNextBubbles &&
                       shooter->isInputEnabled && (queue->currentBubble || queue->NumBubblesLeft <= 0);
            },
            maxFrames);
    }

    Vorrendal::Level& level() { return *screen->level; }
    std::string Print() { return testing_support::BoardPicture::Print(level()); }

    testing_support::TestRig rig;
    testing_support::ContentFolder content;
    Vorrendal::GameScreen* screen = nullptr;
    Vorrendal::Shooter* shooter = nullptr;
    Vorrendal::PlayerBubbles* queue = nullptr;
    Vorrendal::GameLogic* logic = nullptr;
};

}  // namespace level_screen_tests
