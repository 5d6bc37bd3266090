#pragma once
// The popup of a won level. One fixed sequence: the golden-pin badge when earned now, the score
// panel and the stored stars, the piggy-bank gems for improved stars, the bonus gems of a
// rewardable level, then the scoreboard, whose end shows Next. Next leads to the map or straight
// into the next level.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/play/EndGamePopup.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

class FxPool;
class GameState;
struct LevelInfo;

class WinPopup : public EndGamePopup {
public:
    static constexpr const char* kTemplatePath = "Popups/WinPopup";
    static constexpr int kPiggyGemSlots = 6;
    // The golden-pin badge's caption, on its dark plate.
    static constexpr engine::Color kBadgeTextColor{1.0f, 0.84f, 0.30f, 1};

    engine::Ref<engine::GameObject> chef;
    engine::Ref<engine::GameObject> scoreboard;
    engine::Ref<engine::ui::Text> txtScore;
    engine::Ref<engine::ui::Text> txtHighScore;
    engine::Ref<engine::ui::Text> txtlevelNumber;
    engine::Ref<engine::ui::CanvasGroup> rays;
    engine::Ref<engine::ui::CanvasGroup> starsHolder;
    engine::Ref<engine::ui::CanvasGroup> foreground;
    engine::Ref<engine::ui::Image> star1, star2, star3;
    engine::Ref<engine::ui::Image> animStar1, animStar2, animStar3;
    std::vector<std::string> disabledStarSprite;
    engine::Ref<engine::GameObject> buttonNext;
    engine::Ref<engine::GameObject> GOPiggyBankHolder;
    std::vector<engine::Ref<engine::GameObject>> GOPiggyGems;
    engine::Ref<engine::GameObject> GOPiggyStarFlyToLocation;
    std::vector<engine::Ref<engine::GameObject>> GOPiggyDropLocation;
    engine::Ref<engine::ui::Text> txtAmountPiggy;
    engine::Ref<engine::GameObject> GOScoreBoard;
    int previousStarCount = 0;
    int levelNumber = 1;
    std::map<std::string, int> dictLeaderBoard;
    engine::Ref<Vorrendal::FxPool> FxPool;
    // The level's best score before this win, handed over by the level screen.
    static inline int previousScore = 0;
    bool requestedInterstitialAd = false;
    engine::Ref<engine::ui::Text> txtGoldBatchLevelNum;
    engine::Ref<engine::GameObject> GOGoldenPin;
    engine::Ref<engine::GameObject> textHolder;
    engine::Ref<engine::GameObject> goldenPinHolder;
    engine::Ref<engine::GameObject> goldenStar1, goldenStar2, goldenStar3;
    engine::Ref<engine::ui::Text> txtGemsAmount;
    engine::Ref<engine::GameObject> GOGemsReward;
    engine::Ref<engine::GameObject> GOGemsRewardText;
    engine::Ref<engine::GameObject> GOGemIcon;
    bool isRewardableLevel = false;
    int rewardAmount = 0;
    bool touchComplete = false;
    engine::Ref<engine::GameObject> GORewardableAd;
    // The button under that holder: the video request and its look belong to it.
    engine::Ref<engine::GameObject> videoButton;

    // Piggy gems for a star count: 1, 3 and 6 for one to three stars.
    static int PiggyGems(int stars);

    void InitialSetUp();
    void setLevelData(const GameState& gameState, const LevelInfo& levelInfo);
    void playGoldBatchAnimation(int starCount);
    void SetStars(int stars);
    void calculatePiggyGems(int currentStarCount);
    void gemsToPiggyBank(int count);
    void specialLevelReward();
    void SlideInLeaderBoard();
    void ScreenTouched() { touchComplete = true; }
    void ShowNextButton();
    void HideNextButton();
    void btnNextPressed();
    void startNextLevel();
    void btnAdPressed();
    void onAdRewarded();

    // What the sequence reached, for the level's tools and tests.
    bool goldBadgePlayed = false;
    int piggyGemsSent = 0;
    int shownPiggyAmount = 0;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Routine AnimateRoutine();
    void AfterInterstitial();
    engine::NoticeToken scoreboardToken_ = 0;
};

}  // namespace Vorrendal
