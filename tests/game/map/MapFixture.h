#pragma once
// The temporary map "LevelScreen" on the headless rig over the fixture chapter 1, with taps at
// the screen points of its controls and of the popups it opens.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/board/ListShuffle.h"
#include "game/data/PPLevelData.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/Transition.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/map/LevelScreen.h"
#include "game/play/StartGamePopup.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/TestRig.h"

namespace map_tests {

class MapFixture : public ::testing::Test {
public:
    MapFixture() {
        engine::Screen::ResetSize();
        // The global button guard is process-wide; a test must not inherit another's.
        Vorrendal::AnimatedButton::FirstButtonPressed = false;
        Vorrendal::PPLevelData::isNextLevelCall = false;
        Vorrendal::ListShuffle::Rng.Seed(20240611);
        engine::ui::UiSystem::Attach(rig.World());
        UseChapter(testing_support::FixtureChapterJson());
        Vorrendal::ConfigurationHelper::Instance()->gameConfiguration = &config;
    }
    ~MapFixture() override { Vorrendal::ChapterAssetsManager::UnloadAll(); }

    void UseChapter(const engine::Json& chapter) {
        content.WriteChapter(1, chapter);
        // Content changed: nothing loaded before may be reused.
        Vorrendal::ChapterAssetsManager::UnloadAll();
        Vorrendal::ChapterAssetsManager* chapters = Vorrendal::ChapterAssetsManager::Instance();
        chapters->currentLoadedBundle.reset();
        chapters->currentLoadedChapterNumber = -1;
    }

    // Loads the map and steps until it has started.
    void OpenMap() {
        rig.World().LoadScene(Vorrendal::LevelScreen::kSceneName);
        rig.Step(2);
        map = rig.World().FindObjectOfType<Vorrendal::LevelScreen>();
        ASSERT_NE(map, nullptr);
    }

    static engine::Vec2 CentreOf(const engine::GameObject* object) {
        const engine::ui::WorldCorners c = object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return {(c.bottomLeft.x + c.topRight.x) * 0.5f, (c.bottomLeft.y + c.topRight.y) * 0.5f};
    }
    // Down and up over the object, then past the click delay and both press guards.
    void Tap(const engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        const engine::Vec2 at = CentreOf(object);
        const uint64_t f = rig.NextFrame();
        rig.Script().Press(f, at).Release(f + 1, at);
        rig.StepSeconds(0.6);
    }
    void Tap(const engine::Component* component) {
        ASSERT_NE(component, nullptr);
        Tap(component->GetGameObject());
    }
    void TapLevel(int number) { Tap(map->LevelButton(number)); }

    Vorrendal::StartGamePopup* StartPopup() {
        return rig.World().FindObjectOfType<Vorrendal::StartGamePopup>();
    }
    // The start popup of `number`, opened from the map.
    Vorrendal::StartGamePopup* OpenLevel(int number) {
        TapLevel(number);
        return StartPopup();
    }
    // The top popup when it is a T.
    template <class T> T* TopPopupAs() const { return map ? dynamic_cast<T*>(map->TopPopup()) : nullptr; }
    // Steps through a faded scene change to its end.
    void UntilSceneSettles() {
        rig.StepSeconds(0.2);
        rig.StepUntil([] { return !Vorrendal::Transition::IsRunning(); }, 240);
        rig.Step(2);
    }
    const std::string& Scene() { return rig.World().ActiveSceneName(); }

    // The shipped record read from the source tree: the content folder standing in for the
    // resources has none, so the game's own reads give the defaults there.
    static Vorrendal::GameConfiguration ShippedConfiguration() {
        const auto file = testing_support::FixturesFolder().parent_path().parent_path() / "resources" /
                          "GameConfiguration.json";
        return Vorrendal::GameConfiguration::FromJsonText(testing_support::ReadFile(file), file.string());
    }

    testing_support::TestRig rig;
    // A copy tests may change.
    Vorrendal::GameConfiguration config = ShippedConfiguration();
    testing_support::ContentFolder content;
    Vorrendal::LevelScreen* map = nullptr;
};

}  // namespace map_tests
