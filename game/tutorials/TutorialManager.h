#pragma once
// The level screen's tutorial chooser. No tutorial popups exist yet: none is ever reported as due,
// so nothing holds the start of play back.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Vorrendal {

class GameScreen;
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
    // True on the teaching levels of the three pre-game boosters.
    bool isPreGameTutorialLevel() const;
    void showTutorial();

private:
    const GameConfiguration& Config() const;

    engine::Ref<GameScreen> screen_;
    int levelNumber_ = 0;
    Kind kind_ = Kind::InGame;
    EnTutIngameType inGameTutorialType_ = EnTutIngameType::Generic;
};

}  // namespace Vorrendal
