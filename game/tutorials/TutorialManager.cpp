/*
 * Decides whether a level teaches a booster and walks the player through that lesson.
 * InitializeInGame matches the level against the configuration and, on a match,
 * setupForIGBTutorial unlocks the booster and records its index; showTutorial then opens the popup
 * with the booster's button. completeIGBTutorialStage1 closes it and starts a short routine that
 * tells the screen the tutorial is complete. InitializeInGame has to run first, since it finds the
 * screen the later steps use. The pre-game path shares showTutorial but only logs a line there.
 */
#include "game/tutorials/TutorialManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/PPBoosterData.h"
#include "game/frame/GameConfiguration.h"
#include "game/play/GameScreen.h"
#include "game/play/InGameBoosterButton.h"
#include "game/play/InGameBoostersWidget.h"
#include "game/play/StartGamePopup.h"
#include "game/tutorials/IGBSelection.h"

namespace Vorrendal {

const GameConfiguration& TutorialManager::Config() const {
    return gameConfig ? *gameConfig : GameConfiguration::Shipped();
}

void TutorialManager::InitializeInGame(int levelNumber) {
    engine::GameObject* parent = GetGameObject()->Parent();
    screen_ = parent ? parent->GetComponent<GameScreen>() : nullptr;
    levelNumber_ = levelNumber;
    kind_ = Kind::InGame;
    // Cleared first, so a level that matches no row keeps no lesson from an earlier call.
    shouldShowTutorial = false;
    inGameTutorialType_ = EnTutIngameType::Generic;
    // The booster rows of the level table, in its order; the illustrations of the other rows
    // do not exist yet, so they show nothing.
    const GameConfiguration& c = Config();
    const std::pair<int32_t, IGBBubbleType> rows[] = {
        {c.tutorialIGBColorBomb, IGBBubbleType::ColorBomb},   {c.tutorialIGBRainbowBubble, IGBBubbleType::RainbowBubble},
        {c.tutorialIGBBeam, IGBBubbleType::Beam},             {c.tutorialIGBHook, IGBBubbleType::Hook},
        {c.tutorialIGBHorizontalBomb, IGBBubbleType::HorizontalBomb},
        {c.tutorialIGBTapAndBlast, IGBBubbleType::TapAndBlast},
    };
    for (const auto& [teachingLevel, type] : rows) {
        // The loop goes on after a match: if two rows held the same level, both boosters would be
        // unlocked and the later one would set currentIndex_.
        if (teachingLevel != levelNumber) continue;
        shouldShowTutorial = true;
        setupForIGBTutorial(type);
    }
}

void TutorialManager::setupForIGBTutorial(IGBBubbleType type) {
    PPBoosterData::setIGBUnlocked(type);
    inGameTutorialType_ = EnTutIngameType::IGB;
    // The enum value doubles as the index into the widget's button list, so the list's order has
    // to follow IGBBubbleType.
    currentIndex_ = static_cast<int>(type);
    if (InGameBoosterButton* button = InGameBoosterButton::GetIGBButton(type)) button->setupForTutorialLevel();
}

// Looks the button up in the widget's list and not in the object tree, so it is found even while
// the popup holds it. An index past the list, such as 2 with two buttons, gives null.
engine::GameObject* TutorialManager::BoosterButtonObject() const {
    const GameScreen* screen = screen_.Get();
    const InGameBoostersWidget* widget = screen ? screen->inGameBoostersWidget.Get() : nullptr;
    if (!widget || currentIndex_ < 0 || currentIndex_ >= static_cast<int>(widget->buttons.size())) return nullptr;
    const InGameBoosterButton* button = widget->buttons[static_cast<size_t>(currentIndex_)].Get();
    return button ? button->GetGameObject() : nullptr;
}

// Does nothing without a screen, so stage 2 does not start then either. The button is placed under
// the widget here, and a close callback that runs after this finds it gone from the popup and
// leaves it there.
void TutorialManager::completeIGBTutorialStage1() {
    GameScreen* screen = screen_.Get();
    if (!screen) return;
    screen->CloseCurrentPopup();
    if (engine::GameObject* button = BoosterButtonObject())
        if (const InGameBoostersWidget* widget = screen->inGameBoostersWidget.Get())
            IGBSelection::MoveKeepingScreenPlace(button, widget->GetGameObject());
    StartRoutine(startStage2());
}

engine::Routine TutorialManager::startStage2() {
    co_await engine::Seconds(kStage2Seconds);
    // The ending of the booster road, until its illustration opens here and calls it on close.
    shouldShowTutorial = false;
    // The handle is read again after the wait, because the screen may have been destroyed in that
    // half second.
    if (GameScreen* screen = screen_.Get()) screen->completeTutorial();
}

void TutorialManager::InitializeStartGamePopup(int levelNumber, StartGamePopup* popup) {
    popupScreen_ = GetGameObject()->GetWorld().FindObjectOfType<BaseScreen>();
    startGamePopup_ = popup;
    levelNumber_ = levelNumber;
    // This kind keeps showTutorial off the booster popup, even if an in-game lesson was set up
    // before.
    kind_ = Kind::PreGame;
}

void TutorialManager::setupForPGBTutorial(PGBType type) {
    PPBoosterData::setPGBUnlocked(type);
    pgbTutorialType_ = type;
    showTutorial();
}

// Compares the stored level, so one of the two Initialize calls must come first; until then the
// level is 0.
bool TutorialManager::isPreGameTutorialLevel() const {
    const GameConfiguration& c = Config();
    return levelNumber_ == c.tutorialPGBExtraBubbles || levelNumber_ == c.tutorialPGBSuperSwap ||
           levelNumber_ == c.tutorialPGBChargeFill;
}

void TutorialManager::showTutorial() {
    if (kind_ == Kind::InGame && inGameTutorialType_ == EnTutIngameType::IGB) {
        GameScreen* screen = screen_.Get();
        if (!screen) return;
        const engine::Ref<TutorialManager> self(this);
        // The callback holds a weak handle to the manager and looks up the button only when it
        // runs. If the manager is gone by then, the popup stays without its setup.
        screen->OpenPopup<IGBSelection>(IGBSelection::kTemplatePath, [self](IGBSelection& popup) {
            if (const TutorialManager* tutorials = self.Get())
                popup.setupForIGBType(static_cast<IGBBubbleType>(tutorials->currentIndex_),
                                      tutorials->BoosterButtonObject());
        });
        return;
    }
    std::string line = "Tutorial for level ";
    line += std::to_string(levelNumber_);
    line += " has no popup yet";
    engine::Log::Info(line);
}

}  // namespace Vorrendal
