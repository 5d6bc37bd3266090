#pragma once
// The column of six in-game booster buttons at the HUD's right edge and its cancel button. It
// hides the buttons while a booster is armed, offers cancel until the booster is shot, and takes
// one unit of stock once the booster has been used.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/EventManager.h"
#include "game/board/EventRecords.h"
#include "game/data/IGBBubbleType.h"

namespace Vorrendal {

class GameScreen;
class InGameBoosterButton;
struct GameConfiguration;
struct LevelInfo;

class InGameBoostersWidget : public engine::Component, public IEventListener<EIGBStatusEvent> {
public:
    engine::Ref<engine::GameObject> GOCancelButton;
    engine::Ref<GameScreen> gameScreen;  // the scene's level screen unless set
    std::vector<std::string> boosterSprites;  // by IGBBubbleType
    std::vector<engine::Ref<InGameBoosterButton>> buttons;  // by IGBBubbleType
    std::optional<IGBBubbleType> activeBooster;
    bool igbShot = false;

    void Initialize(const GameConfiguration* gameConfig, const std::shared_ptr<LevelInfo>& levelInfo);
    void HandleEvent(EIGBStatusEvent evt) override;
    void btnCancelPressed();

    // The six buttons, bottom up by type, and the cancel button over them, on the column object.
    static void BuildButtons(engine::GameObject* column, InGameBoostersWidget* widget);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void updateForIGBUsed();
    void updateForIGBInActive();
    GameScreen* Screen();
};

}  // namespace Vorrendal
