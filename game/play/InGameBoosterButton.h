#pragma once
// One in-game booster button of the HUD: shown once its booster is unlocked, with a badge of the
// stored stock ("+" when empty). A press arms the booster, or opens the booster shop when the
// stock is empty; on the level that teaches the booster it is free, unlimited and pulses.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/data/IGBBubbleType.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

class GameScreen;
class PlayerBubbles;
struct GameConfiguration;

class InGameBoosterButton : public engine::Component {
public:
    static constexpr const char* kShopPopup = "Popups/BuyBoostersPopup";
    static constexpr const char* kInfinity = "\xE2\x88\x9E";  // ∞
    static constexpr int kAmountFontSize = 40;
    static constexpr int kSignFontSize = 60;

    IGBBubbleType boosterBubbleType = IGBBubbleType::HorizontalBomb;
    engine::Ref<engine::ui::Image> boosterImage;
    engine::Ref<engine::GameObject> GOAmount;
    engine::Ref<engine::GameObject> pivotAmountAvailable;
    engine::Ref<engine::GameObject> pivotAmountUnavailable;
    engine::Ref<engine::GameObject> BackgroundRing;
    engine::Ref<engine::ui::Text> amountText;
    const GameConfiguration* gameConfig = nullptr;  // the level screen's record unless set
    engine::Ref<GameScreen> gameScreen;
    engine::Ref<PlayerBubbles> playerBubbles;
    bool isAvailable = false;
    bool isAvailableInfinetly = false;
    bool isTutorialStage1Complete = false;
    bool animationCompleted = false;

    void Initialize(GameScreen* screen, PlayerBubbles* bubbles, const std::string& boosterSprite, int amount);
    void OnButtonPressed();
    void UpdateAmount();
    void setupForTutorialLevel();
    // The first button of that type in the scene, shown or hidden.
    static InGameBoosterButton* GetIGBButton(IGBBubbleType type);
    // The teaching level of each booster.
    static int TeachingLevel(const GameConfiguration& config, IGBBubbleType type);

    // Gives a plain HUD button object its image, badge, ring and press.
    static InGameBoosterButton* Build(engine::GameObject* button, IGBBubbleType type);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void Update() override;

private:
    const GameConfiguration& Config() const;
    void checkIfShouldUnlockBooster();
    // A refused press: the moments when arming would break a turn or the queue.
    bool PressRefused() const;
    void Arm();

    engine::Sequence pulse_;
    static inline std::vector<engine::Ref<InGameBoosterButton>> all_;
};

}  // namespace Vorrendal
