#pragma once
// The offer after a lost level: more shots (or a pushed-back board on a timer level) for gems,
// gems for a video, or quit, which costs a life and leads to the retry.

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

class GameScreen;
struct GameConfiguration;

class ContinuePopup : public Popup {
public:
    static constexpr const char* kTemplatePath = "Popups/ContinuePopup";
    static constexpr const char* kStorePopup = "Popups/StorePopup";
    // How long a handled press keeps the buttons refusing.
    static constexpr float kPressResetSeconds = 0.2f;

    const GameConfiguration* GameConfig = nullptr;
    engine::Ref<GameScreen> gameScreen;
    engine::Ref<engine::ui::Text> txtHeader;
    engine::Ref<engine::ui::Text> txtDescription;
    engine::Ref<engine::ui::Text> txtCount;
    engine::Ref<engine::ui::Text> txtCost;
    engine::Ref<engine::ui::Text> txtButton;
    engine::Ref<engine::GameObject> GOButtonAdCoins;
    bool btnPressedFlag = false;

    void SetInfo(GameScreen* screen);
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
