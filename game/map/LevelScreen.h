#pragma once
// The map for now: the scene "LevelScreen" lists chapter 1's levels as buttons, each with its
// number and stored stars. Levels up to the stored next level open the start popup; with no life
// left a press offers lives instead. The chapter map replaces it later.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/frame/BaseScreen.h"

#include "game/economy/CheckForFreeLives.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

class AnimatedButton;

class LevelScreen : public BaseScreen {
public:
    static constexpr const char* kSceneName = "LevelScreen";
    static constexpr int kChapter = 1;
    static constexpr int kColumns = 3;

    struct LevelEntry {
        int number = 0;
        engine::Ref<AnimatedButton> button;
        std::vector<engine::Ref<engine::ui::Image>> stars;
    };

    // Where the level buttons go; set by the scene.
    engine::Ref<engine::GameObject> levelList;
    // The scene's lives timer and the count it shows; set by the scene.
    engine::Ref<CheckForFreeLives> livesTimer;
    engine::Ref<engine::ui::Text> livesText;
    std::vector<LevelEntry> levels;

    // The button of that level, or null.
    AnimatedButton* LevelButton(int number) const;
    void OnLevelButtonPressed(int number);

    // Opens this scene once the services are up: the program's first screen.
    static void OpenWhenReady();

    // "Lives: 3", the count the lives timer last reported.
    static std::string LivesCaption(int lives);

protected:
    void OnStarted() override;
    void OnDestroyed() override;

private:
    void ShowLives(int lives);
    CheckForFreeLives::Subscription livesSubscription_;
    void BuildLevelButtons();
    void AddLevelButton(int number, size_t index);
};

}  // namespace Vorrendal
