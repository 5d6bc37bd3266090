#pragma once
// The dialog before a level: its number, stored stars and goal, the pre-game booster toggles, the
// friends' scoreboard once the level was played, and a rewarded video. Filling it stores the
// attempt's shuffled colour order and clears boosters armed earlier; Play checks the lives, arms
// the chosen boosters and starts the level. It serves the map (Start), a give-up (Retry) and the
// next level inside the level scene (Next).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Notice.h"
#include "engine/core/Object.h"
#include "game/data/PGBType.h"
#include "game/frame/Popup.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

class ButtonPGB;
class ButtonWatchAd;
class LevelGoal;
class Scoreboard;
class ScreenTransition;
class TutorialManager;

class StartGamePopup : public Popup {
public:
    enum class ObjectivePopupType : int32_t { Start = 0, Retry = 1, Next = 2 };

    static constexpr const char* kTemplatePath = "Popups/StartGamePopup";
    static constexpr const char* kMapScene = "LevelScreen";
    static constexpr const char* kLevelScene = "GameScreen";

    // Raised with the level number each time the popup is filled.
    static inline engine::Notice<int> StartGamePopupEvent;

    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Text> objectiveText;
    engine::Ref<engine::ui::Text> buttonText;
    std::vector<std::string> enabledStarSprites;
    std::vector<engine::Ref<engine::ui::Image>> starImages;
    engine::Ref<engine::GameObject> playButton;
    // In PGBType order.
    std::vector<engine::Ref<ButtonPGB>> buttonsPGB;
    engine::Ref<engine::ui::Image> imageObjective;
    // One icon per LevelObjectiveType value.
    std::vector<std::string> spritesObjectives;
    engine::Ref<TutorialManager> tutorialManager;
    int numLevel = 0;
    ObjectivePopupType popupType = ObjectivePopupType::Start;
    engine::Ref<ButtonWatchAd> btnRewardableAd;
    engine::Ref<engine::GameObject> GORewardableText;
    // The friends' scoreboard among the children.
    engine::Ref<Scoreboard> scoreboard;
    bool scoreboardVisible = false;
    bool boosterVisible = false;
    // Leaves for the level scene or the map.
    engine::Ref<ScreenTransition> sceneChange;

    bool isPGBTutorialPlaying() const { return pgbTutorialPlaying_; }
    void isPGBTutorialPlaying(bool playing) { pgbTutorialPlaying_ = playing; }

    void LoadLevelData(int levelNum);
    void setupForRetry();
    void setupForNextLevel();
    void resetPGBState();
    void setupLevelObjective(const LevelGoal& goal);
    void LoadScoreBoard();
    void checkTutorial();
    void checkTutorialPlaying();
    void OnPlayButtonPressed();
    void setPGBStatesOnStart();
    void onCloseButtonPressed();
    void btnAdPressed();
    void onAdRewarded();

    // The stored key that arms the booster for the coming attempt.
    static const char* ArmedKey(PGBType type);

protected:
    void OnCreated() override;

private:
    void PlaceVideoButton();
    // False when the change was refused because another one is running.
    bool LeaveFor(const char* scene);

    bool pgbTutorialPlaying_ = false;
    // Set once Play or close started a scene change: a press during the fade must not arm or
    // spend the boosters again, or start a second change.
    bool leaving_ = false;
};

}  // namespace Vorrendal
