#pragma once
// The level screen's tutorial chooser. Of the in-game tutorials only the booster road is due for
// now: on a level that teaches an in-game booster, its button is free, the introduction popup
// holds it, and play starts half a second after its first press.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/data/IGBBubbleType.h"
#include "game/data/PGBType.h"

namespace Vorrendal {

class BaseScreen;
class GameScreen;
class StartGamePopup;
struct GameConfiguration;

enum class EnTutIngameType : int32_t { IGB = 0, SB = 1, Generic = 2 };

class TutorialManager : public engine::Component {
public:
    enum class Kind { InGame, PreGame };

    const GameConfiguration* gameConfig = nullptr;  // the shipped record unless set
    bool shouldShowTutorial = false;
    std::string tutorialPopupPath;

    EnTutIngameType inGameTutorialType() const { return inGameTutorialType_; }
    int LevelNumber() const { return levelNumber_; }
    Kind CurrentKind() const { return kind_; }

    void InitializeInGame(int levelNumber);
    // The pre-game kind: the start popup about to show `levelNumber`, on the scene's screen.
    void InitializeStartGamePopup(int levelNumber, StartGamePopup* popup);
    // Stores the booster as unlocked, remembers it and shows its tutorial.
    void setupForPGBTutorial(PGBType type);
    PGBType PGBTutorialType() const { return pgbTutorialType_; }
    StartGamePopup* StartPopup() const { return startGamePopup_.Get(); }
    // True on the teaching levels of the three pre-game boosters.
    bool isPreGameTutorialLevel() const;
    void showTutorial();
    // The booster's teaching level: unlock stored, the booster road, its button made free.
    void setupForIGBTutorial(IGBBubbleType type);
    // The first free press: the introduction closes, its button goes home, stage 2 starts.
    void completeIGBTutorialStage1();
    int currentIndex() const { return currentIndex_; }

    // Until the booster illustrations exist, stage 2 only waits this long.
    static constexpr float kStage2Seconds = 0.5f;

private:
    const GameConfiguration& Config() const;
    engine::Routine startStage2();
    engine::GameObject* BoosterButtonObject() const;

    engine::Ref<GameScreen> screen_;
    engine::Ref<BaseScreen> popupScreen_;
    engine::Ref<StartGamePopup> startGamePopup_;
    PGBType pgbTutorialType_ = PGBType::ExtraBubbles;
    int levelNumber_ = 0;
    int currentIndex_ = 0;
    Kind kind_ = Kind::InGame;
    EnTutIngameType inGameTutorialType_ = EnTutIngameType::Generic;
};

}  // namespace Vorrendal
