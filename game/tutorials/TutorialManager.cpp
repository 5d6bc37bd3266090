#include "game/tutorials/TutorialManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/PPBoosterData.h"
#include "game/frame/GameConfiguration.h"
#include "game/play/GameScreen.h"
#include "game/play/StartGamePopup.h"

namespace Vorrendal {

const GameConfiguration& TutorialManager::Config() const {
    return gameConfig ? *gameConfig : GameConfiguration::Shipped();
}

void TutorialManager::InitializeInGame(int levelNumber) {
    engine::GameObject* parent = GetGameObject()->Parent();
    screen_ = parent ? parent->GetComponent<GameScreen>() : nullptr;
    levelNumber_ = levelNumber;
    kind_ = Kind::InGame;
    // A tutorial reported as due would wait for a popup that does not exist yet.
    shouldShowTutorial = false;
    inGameTutorialType_ = EnTutIngameType::Generic;
}

void TutorialManager::InitializeStartGamePopup(int levelNumber, StartGamePopup* popup) {
    popupScreen_ = GetGameObject()->GetWorld().FindObjectOfType<BaseScreen>();
    startGamePopup_ = popup;
    levelNumber_ = levelNumber;
    kind_ = Kind::PreGame;
}

void TutorialManager::setupForPGBTutorial(PGBType type) {
    PPBoosterData::setPGBUnlocked(type);
    pgbTutorialType_ = type;
    showTutorial();
}

bool TutorialManager::isPreGameTutorialLevel() const {
    const GameConfiguration& c = Config();
    return levelNumber_ == c.tutorialPGBExtraBubbles || levelNumber_ == c.tutorialPGBSuperSwap ||
           levelNumber_ == c.tutorialPGBChargeFill;
}

void TutorialManager::showTutorial() {
    std::string line = "Tutorial for level ";
    line += std::to_string(levelNumber_);
    line += " has no popup yet";
    engine::Log::Info(line);
}

}  // namespace Vorrendal
