#pragma once
// The level scene with a won or a lost level ready: small board pictures, the continue's price
// fixed whatever the content folder says, and helpers to reach the end popups.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/frame/AnimatedButton.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/SoundPlayer.h"
#include "game/play/ConfirmationPopup.h"
#include "game/play/EndLevelLinks.h"
#include "game/play/PausePopup.h"
#include "game/play/WinPopup.h"
#include "tests/game/play/LevelScreenFixture.h"

namespace end_level_tests {

using namespace Vorrendal;
using testing_support::PictureLevel;

inline constexpr const char* kOneRow = R"(
R R R R R R R R R R R
 R R R R R R R R R R
)";

// One red shot clears the board.
inline PictureLevel Clearable(int shots) {
    PictureLevel level = PictureLevel::Of(kOneRow, shots);
    level.colours = {ColorBubbleType::Red};
    level.startingPair = std::pair{ColorBubbleType::Red, ColorBubbleType::Red};
    level.star1 = 1000;
    level.star2 = 5000;
    level.star3 = 9000;
    return level;
}

// Two blue shots into a red board: lost.
inline PictureLevel Losable() {
    PictureLevel level = PictureLevel::Of(R"(
R R R R R R R R R R R
 R R R R R R R R R R
)", 2);
    level.colours = {ColorBubbleType::Red, ColorBubbleType::Blue};
    level.startingPair = std::pair{ColorBubbleType::Blue, ColorBubbleType::Blue};
    return level;
}

class EndLevel : public level_screen_tests::LevelScreenFixture {
protected:
    template <class T> T* Top() const { return dynamic_cast<T*>(screen->TopPopup()); }
    template <class T> T* UntilTop(int frames = 900) {
        rig.StepUntil([&] { return Top<T>() != nullptr; }, frames);
        rig.Step();  // its start runs on the frame after it opened
        return Top<T>();
    }
    // Shoots straight up and waits until the turn is over.
    void ShootUp() {
        ASSERT_TRUE(UntilPlayable());
        Click(AimPoint(90));
        ASSERT_TRUE(UntilTurnDone());
    }
    // Presses a popup's control as the player would: through its button.
    static void Press(engine::GameObject* root, const char* name) {
        engine::GameObject* object = root->Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<AnimatedButton>()->onClick.Raise();
    }
    // The continue's price and shots, whatever the content folder's configuration says.
    void UseContinueConfig() {
        config = *screen->GameConfig;
        config.ContinueGameAmount = 5;
        config.ContinueGameCost = 60;
        config.AdRewardGemsAmount = 20;
        screen->GameConfig = &config;
        logic->gameConfig = &config;
        queue->GameConfig = &config;
    }
    void LoseLevel() {
        OpenAndPlay({Losable()});
        UseContinueConfig();
        for (int shot = 0; shot < 2; ++shot) {
            ASSERT_TRUE(UntilPlayable());
            Click(AimPoint(shot == 0 ? 80 : 100));
            ASSERT_TRUE(UntilTurnDone());
        }
        ASSERT_TRUE(logic->gameHasEnded);
    }

    // Pause, then its quit: the confirmation over the pause popup, or null when none opened.
    ConfirmationPopup* OpenQuitConfirmation() {
        screen->OnPauseButtonPressed();
        PausePopup* pause = UntilTop<PausePopup>(60);
        if (!pause) return nullptr;
        pause->OnButtonPressed(true);
        return UntilTop<ConfirmationPopup>(60);
    }

    // Steps until the scoreboard raises its end notice.
    bool UntilScoreboardDone(int frames) {
        int completions = 0;
        const engine::NoticeToken token = EndLevelLinks::ScoreBoardAnimComplete().Add([&] { ++completions; });
        const bool done = rig.StepUntil([&] { return completions > 0; }, frames);
        EndLevelLinks::ScoreBoardAnimComplete().Remove(token);
        return done;
    }
    // The win popup opened over fixture level 12, past the levels without a piggy bank, with the
    // sounds heard so far cleared. Null when it did not open.
    WinPopup* WinPopupOnLevelTwelve(int previousStars) {
        OpenAndPlay(std::vector<PictureLevel>(12, Clearable(2)), 12);
        WinPopup* popup = nullptr;
        screen->OpenPopup<WinPopup>(WinPopup::kTemplatePath, [&](WinPopup& p) { popup = &p; }, true);
        rig.Step(2);
        if (!popup) return nullptr;
        popup->levelNumber = 12;
        popup->previousStarCount = previousStars;
        SoundPlayer::ClearPlayed();
        return popup;
    }

    GameConfiguration config;
};

}  // namespace end_level_tests
