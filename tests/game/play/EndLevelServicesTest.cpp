// The end of a level against the real services: the continue offer's video through the ad
// network stand-in, the give-up's life through the scene's lives timer, and Next from the win
// popup into the next level's in-scene start popup with its boosters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/economy/BuyBoostersPopup.h"
#include "game/economy/CheckForFreeLives.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/play/ButtonPGB.h"
#include "game/play/ContinuePopup.h"
#include "game/play/EndLevelLinks.h"
#include "game/play/LevelObjectivePopup.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/StartGamePopup.h"
#include "game/play/WinPopup.h"
#include "sdk/RewardedVideo.h"
#include "tests/game/play/EndLevelFixture.h"

namespace {

using namespace Vorrendal;
using end_level_tests::Clearable;
using end_level_tests::EndLevel;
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
    EXPECT_EQ(screen->levelStartedRaised, 1);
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
