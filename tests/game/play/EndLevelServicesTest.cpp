// The end of a level against the real services: the videos of the continue offer and the win
// popup through the ad network stand-in, the give-up's life through the scene's lives timer and
// the life of a game closed in a level, the saves of a win (also of a win the game was closed
// on before its popup), and Next from the win popup into the next level's in-scene start popup
// with its boosters.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/board/Falling.h"
#include "game/board/GameState.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/economy/BuyBoostersPopup.h"
#include "game/economy/CheckForFreeLives.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/play/ButtonPGB.h"
#include "game/play/ContinuePopup.h"
#include "game/play/EndLevelLinks.h"
#include "game/play/LevelObjectivePopup.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/StartGamePopup.h"
#include "game/play/WinPopup.h"
#include "game/social/ButtonWatchAd.h"
#include "sdk/RewardedVideo.h"
#include "tests/game/play/EndLevelFixture.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using end_level_tests::Clearable;
using end_level_tests::EndLevel;
using end_level_tests::Losable;
using testing_support::PictureLevel;

class EndLevelServices : public EndLevel {
protected:
    // The continue's numbers for the whole game, the lives timer's included.
    void UseForEveryService() {
        if (ConfigurationHelper* helper = ConfigurationHelper::Instance()) helper->gameConfiguration = &config;
    }
    // The scene objects again after a scene load.
    void Refind() {
        engine::World& world = rig.World();
        screen = world.FindObjectOfType<GameScreen>();
        shooter = world.FindObjectOfType<Shooter>();
        queue = world.FindObjectOfType<PlayerBubbles>();
        logic = world.FindObjectOfType<GameLogic>();
    }
};

TEST_F(EndLevelServices, TheOffersVideoPaysGemsOnlyWhenWatchedToItsEnd) {
    using sdk::RewardedAnswer;
    struct Case {
        const char* name;
        RewardedAnswer answer;
        bool paid;
    };
    const std::vector<Case> cases{
        {"watched", RewardedAnswer::Watch, true},
        {"reported twice", RewardedAnswer::DoubleCompletion, true},
        {"reward after the close", RewardedAnswer::LateCompletion, true},
        {"skipped", RewardedAnswer::Skip, false},
        {"load failed", RewardedAnswer::LoadFailure, false},
        {"show failed", RewardedAnswer::ShowFailure, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PPEconomyData::setGemsAmount(7);
        LoseLevel();
        UseForEveryService();
        ContinuePopup* popup = UntilTop<ContinuePopup>(400);
        ASSERT_NE(popup, nullptr);
        const int loads = sdk::RewardedVideo::LoadCount();
        sdk::RewardedVideo::ScriptAnswers({c.answer});
        popup->onButtonPressed(false);
        popup->onButtonPressed(false);  // a second tap while the video is on its way asks for nothing
        rig.StepSeconds(sdk::RewardedVideo::kLoadSeconds + sdk::RewardedVideo::kVideoSeconds +
                        sdk::RewardedVideo::kLateRewardSeconds + 1.0);
        EXPECT_EQ(sdk::RewardedVideo::LoadCount(), loads + 1);
        EXPECT_EQ(PPEconomyData::getGemsAmount(), 7 + (c.paid ? config.AdRewardGemsAmount : 0));
        EXPECT_TRUE(logic->gameHasEnded) << "the video pays gems, not a continue";
        EXPECT_FALSE(popup->closing());
        EXPECT_FALSE(popup->btnPressedFlag) << "the offer takes presses again";
    }
}

TEST_F(EndLevelServices, AGiveUpTakesOneLifeThroughTheScenesTimerWhichBringsItBack) {
    constexpr int full = 5;
    LoseLevel();
    config.MaxLives = full;
    config.TimeToNextLife = 4;
    UseForEveryService();
    PPLivesData::setLivesCount(full);
    CheckForFreeLives* timer = rig.World().FindObjectOfType<CheckForFreeLives>();
    ASSERT_NE(timer, nullptr) << "the level scene keeps lives running";
    EXPECT_FALSE(timer->isRunningCountdown);
    ContinuePopup* popup = UntilTop<ContinuePopup>(400);
    ASSERT_NE(popup, nullptr);
    popup->OnQuitButtonPressed();
    popup->OnQuitButtonPressed();
    ASSERT_NE(UntilTop<StartGamePopup>(400), nullptr);
    EXPECT_EQ(PPLivesData::getLivesCount(), full - 1) << "exactly one life";
    EXPECT_TRUE(timer->isRunningCountdown) << "the taken life starts its way back";
    rig.StepSeconds(5.0);
    EXPECT_EQ(PPLivesData::getLivesCount(), full) << "refilled while the level scene is open";
    EXPECT_FALSE(timer->isRunningCountdown);
}

TEST_F(EndLevelServices, NextFromLevelSixOpensLevelSevenWithItsStartPopupAndItsBoosters) {
    std::vector<PictureLevel> levels;
    for (int n = 1; n <= 7; ++n) levels.push_back(Clearable(n == 7 ? 4 : 1));
    PPLevelData::setNextLevel(6);
    PPLivesData::setLivesCount(5);
    PPBoosterData::setPGBUnlocked(PGBType::ExtraBubbles);
    PPBoosterData::setPGBCount(PGBType::ExtraBubbles, 2);
    OpenAndPlay(levels, 6);
    ShootUp();
    WinPopup* win = UntilTop<WinPopup>(600);
    ASSERT_NE(win, nullptr);
    int completions = 0;
    const engine::NoticeToken token = EndLevelLinks::ScoreBoardAnimComplete().Add([&] { ++completions; });
    const bool climbed = rig.StepUntil([&] { return completions > 0; }, 900);
    EndLevelLinks::ScoreBoardAnimComplete().Remove(token);
    ASSERT_TRUE(climbed);
    rig.StepSeconds(0.6);
    win->btnNextPressed();

    ASSERT_TRUE(rig.StepUntil(
        [&] {
            const GameScreen* s = rig.World().FindObjectOfType<GameScreen>();
            return s && s->levelNumber == 7;
        },
        600));
    Refind();
    StartGamePopup* start = UntilTop<StartGamePopup>(900);
    ASSERT_NE(start, nullptr) << "the next level's start popup opens in the scene";
    EXPECT_EQ(start->popupType, StartGamePopup::ObjectivePopupType::Next);
    EXPECT_EQ(start->numLevel, 7);
    EXPECT_EQ(rig.World().FindObjectOfType<LevelObjectivePopup>(), nullptr) << "in place of the objective popup";
    EXPECT_EQ(queue->NumBubblesLeft, 4) << "nothing armed yet";

    ButtonPGB* extra = start->buttonsPGB[0].Get();
    ASSERT_NE(extra, nullptr);
    ASSERT_EQ(extra->type, PGBType::ExtraBubbles);
    extra->btnPGBPressed();
    ASSERT_TRUE(extra->isActive);
    start->OnPlayButtonPressed();
    EXPECT_TRUE(start->closing());
    rig.Step(2);
    EXPECT_EQ(rig.World().ActiveSceneName(), GameScreen::kSceneName) << "the level stays; no reload";
    EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::ExtraBubbles), 1);
    EXPECT_EQ(queue->NumBubblesLeft, 4 + 5) << "the armed extra bubbles reach the launcher";
    EXPECT_EQ(screen->counts.levelStartedRaised, 1);
    EXPECT_EQ(PPLevelData::getLastPlayedLevel(), 7);
}

TEST_F(EndLevelServices, TheBoosterShopOverTheLevelScreenRaisesTheTopCanvasWhileOpen) {
    OpenAndPlay({Clearable(3)});
    ASSERT_FALSE(screen->TopCanvas->ActiveSelf());
    BuyBoostersPopup* shop = nullptr;
    screen->OpenPopup<BuyBoostersPopup>(BuyBoostersPopup::kTemplatePath, [&](BuyBoostersPopup& popup) {
        popup.Initialize(static_cast<int>(PGBType::SuperSwap));
        shop = &popup;
    });
    rig.Step(2);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->offer().name, "Super Swap");
    EXPECT_TRUE(screen->TopCanvas->ActiveSelf());
    shop->Close();
    EXPECT_FALSE(screen->TopCanvas->ActiveSelf());
}

}  // namespace

namespace {

// The win popup's video button answers for itself while its video is on its way: no second press,
// and Retry after a video that could not be loaded.
TEST_F(EndLevelServices, TheWinPopupsVideoButtonWaitsForItsVideoAndShowsHowItEnded) {
    using sdk::RewardedAnswer;
    const struct {
        const char* name;
        RewardedAnswer answer;
        bool paid;
        ButtonWatchAd::Look after;
    } cases[] = {
        {"watched", RewardedAnswer::Watch, true, ButtonWatchAd::Look::Ready},
        {"load failed", RewardedAnswer::LoadFailure, false, ButtonWatchAd::Look::Retry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PPEconomyData::setGemsAmount(7);
        OpenAndPlay({Clearable(1)});
        UseContinueConfig();
        UseForEveryService();
        ShootUp();
        WinPopup* popup = UntilTop<WinPopup>(600);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(rig.StepUntil([&] { return popup->GORewardableAd->ActiveSelf(); }, 300));
        engine::GameObject* button = popup->GORewardableAd->Find("VideoButton");
        ASSERT_NE(button, nullptr);
        AnimatedButton* press = button->GetComponent<AnimatedButton>();
        const int loads = sdk::RewardedVideo::LoadCount();
        sdk::RewardedVideo::ScriptAnswers({c.answer});
        Press(popup->GORewardableAd.Get(), "VideoButton");
        EXPECT_FALSE(press->Interactable) << "the button waits for its video";
        std::vector<ButtonWatchAd*> ads = button->GetComponentsInChildren<ButtonWatchAd>(true);
        ASSERT_EQ(ads.size(), 1u) << "the request belongs to the button pressed";
        EXPECT_EQ(ads[0]->look(), ButtonWatchAd::Look::Loading);
        rig.StepSeconds(sdk::RewardedVideo::kLoadSeconds + sdk::RewardedVideo::kVideoSeconds +
                        sdk::RewardedVideo::kLateRewardSeconds + 1.0);
        EXPECT_EQ(sdk::RewardedVideo::LoadCount(), loads + 1);
        EXPECT_EQ(PPEconomyData::getGemsAmount(), 7 + (c.paid ? config.AdRewardGemsAmount : 0));
        EXPECT_EQ(ads[0]->look(), c.after);
        EXPECT_TRUE(press->Interactable);
    }
}

// When the game is closed, a life goes only with an attempt still at stake: a level won, or given
// up already, costs nothing more.
enum class QuitMoment { MidPlay, AtTheContinueOffer, AtTheRetryAfterAGiveUp, InTheFadeAfterQuittingFromPause,
                        RightAfterAWin, AtTheWinPopup, AfterAReplay };

struct QuitCase {
    const char* name;
    QuitMoment moment;
    int livesLost;  // in all, the give-up's included
};

class QuitTheGame : public EndLevel, public testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTheGame, TakesOneLifeOnlyForAnAttemptAtStake) {
    PPLivesData::setLivesCount(5);
    switch (GetParam().moment) {
    case QuitMoment::MidPlay: OpenAndPlay({Losable()}); break;
    case QuitMoment::AtTheContinueOffer:
        LoseLevel();
        ASSERT_NE(UntilTop<ContinuePopup>(400), nullptr);
        break;
    case QuitMoment::AtTheRetryAfterAGiveUp: {
        LoseLevel();
        ContinuePopup* offer = UntilTop<ContinuePopup>(400);
        ASSERT_NE(offer, nullptr);
        offer->OnQuitButtonPressed();
        ASSERT_NE(UntilTop<StartGamePopup>(400), nullptr);
        ASSERT_EQ(PPLivesData::getLivesCount(), 4);
        break;
    }
    case QuitMoment::InTheFadeAfterQuittingFromPause: {
        OpenAndPlay({Losable()});
        ConfirmationPopup* confirm = OpenQuitConfirmation();
        ASSERT_NE(confirm, nullptr);
        confirm->OnAcceptButtonPressed();
        rig.Step();
        ASSERT_EQ(rig.World().ActiveSceneName(), GameScreen::kSceneName) << "still fading out";
        break;
    }
    case QuitMoment::RightAfterAWin:
        OpenAndPlay({Clearable(3)});
        ShootUp();
        ASSERT_TRUE(logic->gameHasEnded);
        ASSERT_EQ(Top<WinPopup>(), nullptr) << "the leftover shots still burst";
        break;
    case QuitMoment::AtTheWinPopup:
        OpenAndPlay({Clearable(1)});
        ShootUp();
        ASSERT_NE(UntilTop<WinPopup>(400), nullptr);
        break;
    case QuitMoment::AfterAReplay: {
        OpenAndPlay({Clearable(1)});
        ShootUp();
        WinPopup* popup = UntilTop<WinPopup>(400);
        ASSERT_NE(popup, nullptr);
        popup->OnReplayButtonPressed();
        ASSERT_TRUE(UntilPlayable(1800));
        break;
    }
    }
    rig.QuitAndStep();
    EXPECT_EQ(PPLivesData::getLivesCount(), 5 - GetParam().livesLost);
}

INSTANTIATE_TEST_SUITE_P(
    EndLevelServices, QuitTheGame,
    testing::Values(QuitCase{"MidPlay", QuitMoment::MidPlay, 1},
                    QuitCase{"AtTheContinueOffer", QuitMoment::AtTheContinueOffer, 1},
                    QuitCase{"AtTheRetryAfterAGiveUp", QuitMoment::AtTheRetryAfterAGiveUp, 1},
                    QuitCase{"InTheFadeAfterQuittingFromPause", QuitMoment::InTheFadeAfterQuittingFromPause, 1},
                    QuitCase{"RightAfterAWin", QuitMoment::RightAfterAWin, 0},
                    QuitCase{"AtTheWinPopup", QuitMoment::AtTheWinPopup, 0},
                    QuitCase{"AfterAReplay", QuitMoment::AfterAReplay, 1}),
    [](const testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

// The stars and the best score of a win stored while the game shuts down, with the save service
// already gone, still reach the store, the stars with their animation still due as the service
// would leave them.
TEST(EndLevelSaves, StarsAndBestScoreReachTheStoreWithoutTheSaveService) {
    testing_support::TestRig rig;
    ASSERT_NE(PlayerPrefsManager::Instance(), nullptr);
    PPLevelData::setLastLevelStarAnimationCompleted(true);
    rig.QuitAndStep();
    ASSERT_TRUE(PlayerPrefsManager::IsShuttingDown());
    EndLevelLinks::SaveLevelStars(4, 2);
    EndLevelLinks::SaveLevelScore(4, 1234);
    EXPECT_EQ(PPLevelData::getLevelStars(4), 2);
    EXPECT_FALSE(PPLevelData::getLastLevelStarAnimationCompleted());
    EXPECT_EQ(EndLevelLinks::StoredLevelScore(4), 1234);
    EXPECT_FALSE(rig.HasLog(engine::LogLevel::Warning, "already destroyed")) << "no service asked for";
}

// ---- A win kept when the game is closed in the wait before its popup ----

// What a win of level 1 stores.
struct StoredWin {
    int next;
    bool unlocked;
    int stars;
    int best;
    bool pin;

    static StoredWin Read() {
        return {PPLevelData::getNextLevel(), PPLevelData::getUnlockedNextLevel(), PPLevelData::getLevelStars(1),
                EndLevelLinks::StoredLevelScore(1), PPLevelData::getGoldenPinStatusForLevel(1)};
    }
    bool operator==(const StoredWin&) const = default;
};

void PrintTo(const StoredWin& w, std::ostream* os) {
    *os << "next " << w.next << (w.unlocked ? " unlocked" : "") << ", " << w.stars << " stars, best " << w.best
        << (w.pin ? ", golden pin" : "");
}

class QuitAfterAWin : public EndLevel {
protected:
    // Level 1 with two shots left after the winning one: bursts of 1000 and 2000 still to come.
    // The second star needs the bonus.
    void WinWithTwoShotsLeft() {
        PictureLevel level = Clearable(3);
        level.star2 = 3500;
        OpenAndPlay({level});
        Click(AimPoint(90));
        ASSERT_TRUE(rig.StepUntil([&] { return logic->gameHasEnded; }, 1200));
        ASSERT_TRUE(queue->isPlayingEndGameSequence);
        atTheWin = logic->gameState->Score;
        ASSERT_LT(atTheWin, 3500) << "the bonus must make the second star";
    }
    // Quits: a won level costs no life, and its writes ask no service that is shut down.
    void Quit() {
        lives = PPLivesData::getLivesCount();
        rig.QuitAndStep();
        // Read before the lives below, which ask the shut configuration service themselves.
        EXPECT_FALSE(rig.HasLog(engine::LogLevel::Warning, "already destroyed")) << "no service asked for";
        EXPECT_EQ(PPLivesData::getLivesCount(), lives) << "a won level costs no life";
    }
    int LevelUps() const { return rig.CountLogs("Analytics: af_levelup "); }

    int atTheWin = 0;
    int lives = 0;
};

enum class WinQuitMoment { AtTheWin, AfterTheFirstBurst, AfterTheLastBurst, AtTheWinPopup };

struct WinQuitCase {
    const char* name;
    WinQuitMoment moment;
};

class QuitInTheWinsWait : public QuitAfterAWin, public testing::WithParamInterface<WinQuitCase> {};

// Whenever the game is closed after the winning shot, the level stays won with the stars and
// the best score of its whole bonus, stored once.
TEST_P(QuitInTheWinsWait, StoresTheNextLevelTheStarsAndTheBestScoreWithTheBonus) {
    PPLivesData::setLivesCount(5);
    WinWithTwoShotsLeft();
    const StoredWin before = StoredWin::Read();
    ASSERT_EQ(before, (StoredWin{1, true, 0, 0, false})) << "nothing won yet";
    switch (GetParam().moment) {
    case WinQuitMoment::AtTheWin: break;
    case WinQuitMoment::AfterTheFirstBurst:
        ASSERT_TRUE(rig.StepUntil([&] { return logic->gameState->Score > atTheWin; }, 300));
        ASSERT_EQ(logic->gameState->Score, atTheWin + 1000);
        break;
    case WinQuitMoment::AfterTheLastBurst:
        ASSERT_TRUE(rig.StepUntil([&] { return !queue->isPlayingEndGameSequence; }, 300));
        ASSERT_EQ(logic->gameState->Score, atTheWin + 3000);
        break;
    case WinQuitMoment::AtTheWinPopup: ASSERT_NE(UntilTop<WinPopup>(400), nullptr); break;
    }
    if (GetParam().moment != WinQuitMoment::AtTheWinPopup) {
        ASSERT_EQ(StoredWin::Read(), before) << "still in the wait: nothing stored yet";
    }
    Quit();
    EXPECT_EQ(StoredWin::Read(), (StoredWin{2, true, 2, atTheWin + 3000, true}));
    EXPECT_EQ(LevelUps(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    EndLevelServices, QuitInTheWinsWait,
    testing::Values(WinQuitCase{"AtTheWin", WinQuitMoment::AtTheWin},
                    WinQuitCase{"AfterTheFirstBurst", WinQuitMoment::AfterTheFirstBurst},
                    WinQuitCase{"AfterTheLastBurst", WinQuitMoment::AfterTheLastBurst},
                    WinQuitCase{"AtTheWinPopup", WinQuitMoment::AtTheWinPopup}),
    [](const testing::TestParamInfo<WinQuitCase>& info) { return std::string(info.param.name); });

// The points of the fallers still in the air when the board is cleared count as well.
TEST_F(QuitAfterAWin, CountsTheFallersStillInTheAir) {
    PictureLevel level = PictureLevel::Of(R"(
R R R R R R R R R R R
 B . . . . . . . . B
)", 1);
    level.colours = {ColorBubbleType::Red, ColorBubbleType::Blue};
    level.startingPair = std::pair{ColorBubbleType::Red, ColorBubbleType::Red};
    level.star1 = 10;
    OpenAndPlay({level});
    Click(AimPoint(90));
    ASSERT_TRUE(rig.StepUntil([&] { return logic->gameHasEnded; }, 1200));
    int falling = 0;
    for (const Falling* faller : rig.World().FindObjectsOfType<Falling>()) falling += faller->IsFalling() ? 1 : 0;
    ASSERT_EQ(falling, 2) << "both blues drop with the reds' pop";
    const int reached = logic->gameState->Score + 2 * logic->gameConfig->ScoreDroppedBubble;
    Quit();  // the scene goes with it
    EXPECT_EQ(EndLevelLinks::StoredLevelScore(1), reached);
    EXPECT_EQ(PPLevelData::getNextLevel(), 2);
}

// Once the win's writes ran, the quit writes nothing: what the store holds then stays.
TEST_F(QuitAfterAWin, AfterTheWinsWritesAQuitWritesNothingMore) {
    WinWithTwoShotsLeft();
    ASSERT_NE(UntilTop<WinPopup>(400), nullptr);
    ASSERT_EQ(StoredWin::Read().next, 2);
    // Values a second round of writes would change.
    PPLevelData::setNextLevel(1);
    PPLevelData::setLevelStars(1, 0);
    PPLevelData::SetHighScore(1, 0);
    const StoredWin planted = StoredWin::Read();
    Quit();
    EXPECT_EQ(StoredWin::Read(), planted);
    EXPECT_EQ(LevelUps(), 1);
}

// A lost level, or one quit before its win, stores no win.
class QuitWithoutAWin : public QuitAfterAWin, public testing::WithParamInterface<bool> {};

TEST_P(QuitWithoutAWin, StoresNoWin) {
    const bool lost = GetParam();
    if (lost) {
        LoseLevel();
        ASSERT_NE(UntilTop<ContinuePopup>(400), nullptr);
    } else {
        OpenAndPlay({Clearable(3)});
    }
    const StoredWin before = StoredWin::Read();
    ASSERT_EQ(before, (StoredWin{1, true, 0, 0, false}));
    rig.QuitAndStep();
    EXPECT_EQ(StoredWin::Read(), before);
    EXPECT_EQ(LevelUps(), 0);
}

INSTANTIATE_TEST_SUITE_P(EndLevelServices, QuitWithoutAWin, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AtTheContinueOffer" : "MidPlay");
                         });

}  // namespace
