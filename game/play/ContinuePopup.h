#pragma once
// The offer after a lost level: more shots (or a pushed-back board on a timer level) for gems,
// gems for a video, or quit, which costs a life and leads to the retry.

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frame/Popup.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace Vorrendal {

class GameLogic;
class LevelGoal;
struct GameConfiguration;

class ContinuePopup : public Popup {
public:
    static constexpr const char* kTemplatePath = "Popups/ContinuePopup";
    // How long a handled press keeps the buttons refusing.
    static constexpr float kPressResetSeconds = 0.2f;

    const GameConfiguration* GameConfig = nullptr;
    // The attempt that was lost, and its level.
    engine::Ref<GameLogic> gameLogic;
    int levelNumber = 0;
    // After Quit closed the popup: the way on to the retry.
    std::function<void()> onQuit;
    engine::Ref<engine::ui::Text> txtHeader;
    engine::Ref<engine::ui::Text> txtDescription;
    engine::Ref<engine::ui::Text> txtCount;
    engine::Ref<engine::ui::Text> txtCost;
    engine::Ref<engine::ui::Text> txtButton;
    engine::Ref<engine::GameObject> GOButtonAdCoins;
    bool btnPressedFlag = false;

    // The offer for the attempt `logic` lost on a level whose first goal is `goal`; a null
    // `config` keeps the one set.
    void SetInfo(const GameConfiguration* config, const LevelGoal* goal, GameLogic* logic, int level);
    void onButtonPressed(bool isGoldCoin);
    void completePurchaseWithGems();
    void onAdRewarded();
    void btnPressedFlagReset();
    void OnQuitButtonPressed();

protected:
    void OnStarted() override;

private:
    engine::Routine ClearPressedLater();
};

}  // namespace Vorrendal
