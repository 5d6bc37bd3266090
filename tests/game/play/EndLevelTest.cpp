// The end of a level through the real level scene: the leftover-shot bonus, the win bookkeeping
// and the win popup's sequence and settled layout, the continue offer after a loss, the give-up,
// pause and quit, a scene change refused, replay in place, and the chef's end clips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/Bubble.h"
#include "game/board/GameState.h"
#include "game/board/ObjectPool.h"
#include "game/board/PooledObject.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/ScreenTransition.h"
#include "game/frame/Transition.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/SoundPlayer.h"
#include "game/play/Chef.h"
#include "game/play/ConfirmationPopup.h"
#include "game/play/ContinuePopup.h"
#include "game/play/EndGameBubbleSequence.h"
#include "game/play/EndLevelLinks.h"
#include "game/play/GameScroll.h"
#include "game/play/PausePopup.h"
#include "game/play/StartGamePopup.h"
#include "game/play/WinPopup.h"
#include "game/social/Scoreboard/Scoreboard.h"
#include "tests/game/play/EndLevelFixture.h"
#include "tests/support/UiLayout.h"

namespace {

using namespace Vorrendal;
using end_level_tests::Clearable;
using end_level_tests::EndLevel;
using end_level_tests::Losable;
using testing_support::PictureLevel;

TEST(EndGameBubbleSequenceTable, TargetPointsAndGapsFollowTheShotsLeft) {
    using S = EndGameBubbleSequence;
    EXPECT_TRUE(S::Positions(0).empty());
    EXPECT_EQ(S::Positions(1), (std::vector<engine::Vec2>{{0, 2.6f}}));
    EXPECT_EQ(S::Positions(2), (std::vector<engine::Vec2>{{-1.5f, 2.12f}, {1.5f, 2.12f}}));
    const auto nine = S::Positions(9);
    ASSERT_EQ(nine.size(), 9u);
    EXPECT_EQ(nine[0], S::kRing[0]);
    EXPECT_EQ(nine[7], S::kRing[7]);
    EXPECT_EQ(nine[8], S::kRing[0]) << "the ninth goes round to P0 again";
    EXPECT_FLOAT_EQ(S::Gap(1), 0.2f);
    EXPECT_FLOAT_EQ(S::Gap(7), 0.2f);
    EXPECT_NEAR(S::Gap(9), 0.1556f, 1e-4f);
}

TEST_F(EndLevel, TheLeftoverShotsBurstForRisingPointsWithTheirGap) {
    for (const int left : {1, 2, 9}) {
        SCOPED_TRACE(left);
        OpenAndPlay({Clearable(left + 1)});
        ShootUp();
        ASSERT_TRUE(logic->gameHasEnded);
        ASSERT_TRUE(queue->isPlayingEndGameSequence);
        EXPECT_GE(logic->gameState->Score, 1000) << "raised to the first star";
        // Every later rise of the score is one bonus burst.
        int last = logic->gameState->Score;
        const int start = last;
        std::vector<int> gains;
        std::vector<uint64_t> frames;
        rig.StepUntil(
            [&] {
                if (logic->gameState->Score != last) {
                    gains.push_back(logic->gameState->Score - last);
                    frames.push_back(rig.Frame());
                    last = logic->gameState->Score;
                }
                return !queue->isPlayingEndGameSequence;
            },
            400);
        ASSERT_EQ(static_cast<int>(gains.size()), left);
        for (int i = 0; i < left; ++i) EXPECT_EQ(gains[static_cast<size_t>(i)], 1000 * (i + 1));
        const double gap = EndGameBubbleSequence::Gap(left);
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_NEAR(static_cast<double>(frames[i] - frames[i - 1]) / 60.0, gap, 1.5 / 60.0);
        EXPECT_EQ(queue->numBubblesText->GetText(), "") << "no shots left: the counter is blank";
        EXPECT_EQ(logic->gameState->Score, start + 1000 * left * (left + 1) / 2);
    }
}

// Hundreds of shots left: the bonus bursts every one of them, in order and for its points, yet
// never has more of its bubbles on the screen than the ring has points.
TEST_F(EndLevel, ManyLeftoverShotsBurstInTurnWithFewBubblesAtOnce) {
    constexpr int kLeft = 600;
    OpenAndPlay({Clearable(kLeft + 1)});
    ShootUp();
    ASSERT_TRUE(queue->isPlayingEndGameSequence);
    int last = logic->gameState->Score;
    const int start = last;
    std::vector<int> gains;
    size_t mostBubbles = 0;
    rig.StepUntil(
        [&] {
            mostBubbles = std::max(mostBubbles, rig.World().FindObjectsOfType<Bubble>().size());
            if (logic->gameState->Score != last) {
                gains.push_back(logic->gameState->Score - last);
                last = logic->gameState->Score;
            }
            return !queue->isPlayingEndGameSequence;
        },
        3000);
    EXPECT_FALSE(queue->isPlayingEndGameSequence);
    EXPECT_LE(mostBubbles, static_cast<size_t>(EndGameBubbleSequence::kShownAtOnce) + 1);
    int64_t total = 0;
    bool inOrder = !gains.empty();
    for (size_t i = 0; i < gains.size(); ++i) {
        inOrder = inOrder && gains[i] % 1000 == 0 && gains[i] > (i == 0 ? 0 : gains[i - 1]);
        total += gains[i];
    }
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(total, 1000LL * kLeft * (kLeft + 1) / 2);
    EXPECT_EQ(logic->gameState->Score, start + 1000LL * kLeft * (kLeft + 1) / 2);
    EXPECT_EQ(queue->NumBubblesLeft, 0);
    EXPECT_EQ(queue->numBubblesText->GetText(), "");
}

TEST(EndGameBubbleSequenceTable, PointsStopAtTheIntRange) {
    EXPECT_EQ(EndGameBubbleSequence::Points(0), 1000);
    EXPECT_EQ(EndGameBubbleSequence::Points(2'147'482), 2'147'483'000);
    EXPECT_EQ(EndGameBubbleSequence::Points(2'147'483), std::numeric_limits<int>::max());
    EXPECT_EQ(EndGameBubbleSequence::Points(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    EXPECT_EQ(EndGameBubbleSequence::Position(2'147'483'647, 2'147'483'646), EndGameBubbleSequence::kRing[6]);
}

// A leftover shot goes back to its pool and out again for another use before its burst: the
// bonus neither flies it nor bursts it, and the other shots still pay.
TEST_F(EndLevel, ALeftoverShotTakenForAnotherUseBeforeItsBurstIsLeftAlone) {
    OpenAndPlay({Clearable(3)});
    // What the launcher holds on the frame before the bonus takes it.
    std::vector<engine::Ref<Bubble>> held;
    Click(AimPoint(90));
    ASSERT_TRUE(rig.StepUntil(
        [&] {
            if (queue->isPlayingEndGameSequence) return true;
            held.clear();
            for (const auto* slot :
                 {&queue->primaryBubble, &queue->secondaryBubble, &queue->tertiaryBubble, &queue->currentBubble})
                if (slot->Get()) held.push_back(*slot);
            return false;
        },
        600));
    engine::GameObject* flying = nullptr;
    for (const auto& bubble : held)
        if (bubble && bubble->GetGameObject()->ActiveInHierarchy()) flying = bubble->GetGameObject();
    ASSERT_NE(flying, nullptr) << "no leftover shot in the bonus";
    ObjectPool* pool = flying->GetComponent<PooledObject>()->Pool.Get();
    ASSERT_NE(pool, nullptr);
    const int score = logic->gameState->Score;
    pool->ReturnObject(flying);
    engine::GameObject* reused = pool->GetObject();
    ASSERT_EQ(reused, flying) << "the last one returned comes out first";
    reused->SetPosition({5, 5, 0});

    ASSERT_TRUE(rig.StepUntil([&] { return !queue->isPlayingEndGameSequence; }, 400));
    EXPECT_TRUE(reused->ActiveSelf()) << "the new use was ended by the bonus's burst";
    EXPECT_FALSE(reused->GetComponent<Bubble>()->IsBeingDestroyed);
    EXPECT_EQ(reused->Position(), (engine::Vec3{5, 5, 0})) << "the bonus's flight moved the new use";
    EXPECT_GT(logic->gameState->Score, score) << "the other shot still bursts";
}

// A first win's scoreboard row reads the new best from the moment it shows, never "0" first.
TEST_F(EndLevel, TheWinPopupsScoreboardRowShowsTheRealScoreFromItsFirstFrame) {
    OpenAndPlay({Clearable(1)});
    ShootUp();
    WinPopup* popup = UntilTop<WinPopup>(400);
    ASSERT_NE(popup, nullptr);
    engine::GameObject* board = popup->GOScoreBoard.Get();
    ASSERT_NE(board, nullptr);
    std::set<std::string> shown;
    int completions = 0;
    const engine::NoticeToken token = EndLevelLinks::ScoreBoardAnimComplete().Add([&] { ++completions; });
    rig.StepUntil(
        [&] {
            const auto* scoreboard = board->GetComponent<Scoreboard>();
            if (scoreboard && scoreboard->EntryScore() && board->ActiveInHierarchy())
                shown.insert(scoreboard->EntryScore()->GetText());
            return completions > 0;
        },
        600);
    EndLevelLinks::ScoreBoardAnimComplete().Remove(token);
    ASSERT_EQ(completions, 1);
    EXPECT_EQ(shown, std::set<std::string>{std::to_string(logic->gameState->Score)});
}

TEST_F(EndLevel, TheWinIsStoredWhenItsPopupOpensThreeSecondsLater) {
    PPLevelData::setNextLevel(1);
    engine::PrefsStore::Current().SetInt("level_score_1", 500);
    OpenAndPlay({Clearable(1)});
    ShootUp();
    ASSERT_TRUE(logic->gameHasEnded);
    const uint64_t won = rig.Frame();
    rig.StepUntil([&] { return rig.Frame() >= won + 170; }, 400);
    EXPECT_EQ(Top<WinPopup>(), nullptr) << "not before 3 s";
    EXPECT_EQ(PPLevelData::getLevelStars(1), 0);
    EXPECT_EQ(PPLevelData::getNextLevel(), 1);
    WinPopup* popup = UntilTop<WinPopup>(60);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(PPLevelData::getLevelStars(1), 1) << "a score of 1000 earns the first star";
    EXPECT_EQ(PPLevelData::getNextLevel(), 2);
    EXPECT_TRUE(PPLevelData::getUnlockedNextLevel());
    EXPECT_EQ(EndLevelLinks::StoredLevelScore(1), logic->gameState->Score);
    EXPECT_EQ(WinPopup::previousScore, 500) << "the old best is handed over before the new is stored";
    EXPECT_TRUE(PPLevelData::getGoldenPinStatusForLevel(1)) << "won on the first attempt";
    EXPECT_EQ(popup->txtHighScore->GetText(), "New HighScore");
    EXPECT_EQ(popup->txtlevelNumber->GetText(), "Level 1");
}

TEST_F(EndLevel, AnEarlierLevelWonAgainKeepsProgressAndTheBetterStars) {
    PPLevelData::setNextLevel(5);
    PPLevelData::setLevelStars(1, 2);
    engine::PrefsStore::Current().SetInt("level_score_1", 999999);
    OpenAndPlay({Clearable(1)});
    ShootUp();
    WinPopup* popup = UntilTop<WinPopup>(400);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(PPLevelData::getNextLevel(), 5);
    EXPECT_EQ(PPLevelData::getLevelStars(1), 2) << "one star now leaves the two stored";
    EXPECT_EQ(EndLevelLinks::StoredLevelScore(1), 999999);
    EXPECT_EQ(popup->txtHighScore->GetText(), "");
    // The popup shows the stored stars: two slots take the earned sprite.
    rig.StepSeconds(3.0);
    EXPECT_EQ(popup->star1->Sprite(), "ui/star/full");
    EXPECT_EQ(popup->star2->Sprite(), "ui/star/full");
    EXPECT_EQ(popup->star3->Sprite(), "ui/star/empty");
}

TEST_F(EndLevel, NextShowsOnlyAfterTheScoreboardAndCountsOnce) {
    OpenAndPlay({Clearable(1)});
    ShootUp();
    WinPopup* popup = UntilTop<WinPopup>(400);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->buttonNext->ActiveSelf());
    ASSERT_TRUE(UntilScoreboardDone(600));
    EXPECT_TRUE(popup->buttonNext->ActiveSelf());
    // Level 1 is the first of its chapter: Next goes to the map, once.
    popup->btnNextPressed();
    popup->btnNextPressed();
    EXPECT_TRUE(popup->requestedInterstitialAd);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.World().ActiveSceneName() == "LevelScreen"; }, 300));
}

TEST_F(EndLevel, TheSettledWinPopupShowsTheChefBetweenItsPanelsAndNothingCoversAnother) {
    OpenAndPlay({Clearable(1)});
    ShootUp();
    WinPopup* popup = UntilTop<WinPopup>(400);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(UntilScoreboardDone(600));
    rig.StepSeconds(1.0);
    using testing_support::BoxOf;
    engine::GameObject* content = popup->GetGameObject()->Find("Foreground");
    ASSERT_NE(content, nullptr);
    std::vector<testing_support::UiBox> shown = {BoxOf("the score panel", popup->scoreboard.Get()),
                                                 BoxOf("the chef", popup->chef.Get()),
                                                 BoxOf("the scoreboard", popup->GOScoreBoard.Get()),
                                                 BoxOf("Next", popup->buttonNext.Get()),
                                                 BoxOf("Replay", content->Find("ReplayButton")),
                                                 BoxOf("the video button", content->Find("RewardableAd/VideoButton")),
                                                 BoxOf("close", content->Find("CloseButton"))};
    for (const auto& star : {popup->star1, popup->star2, popup->star3})
        shown.push_back(BoxOf("a star", star->GetGameObject()));
    testing_support::ExpectApart(shown);
    const testing_support::UiBox screenBox{"the screen", {0, 0}, {1080, 1920}};
    for (const auto& box : shown) testing_support::ExpectInside(box, screenBox);
}

TEST_F(EndLevel, NextLeadsToTheNextLevelOrTheMap) {
    const struct {
        int level;
        const char* scene;
    } cases[] = {{6, "GameScreen"}, {10, "LevelScreen"}, {4, "LevelScreen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        PPLevelData::isNextLevelCall = false;
        std::vector<PictureLevel> chapter(10, Clearable(2));
        OpenAndPlay(chapter, c.level);
        WinPopup* opened = nullptr;
        screen->OpenPopup<WinPopup>(WinPopup::kTemplatePath, [&](WinPopup& p) { opened = &p; }, true);
        rig.Step(2);
        ASSERT_NE(opened, nullptr);
        opened->levelNumber = c.level;
        opened->btnNextPressed();
        ASSERT_TRUE(rig.StepUntil([&] { return rig.World().ActiveSceneName() != "GameScreen" ||
                                                (c.level == 6 && PPLevelData::getLastPlayedLevel() == 7 &&
                                                 !rig.World().FindObjectOfType<WinPopup>()); },
                                  300));
        EXPECT_EQ(rig.World().ActiveSceneName(), c.scene);
        EXPECT_EQ(PPLevelData::isNextLevelCall, c.level == 6);
        if (c.level == 6) {
            EXPECT_EQ(PPLevelData::getLastPlayedLevel(), 7);
        }
    }
}

TEST_F(EndLevel, TheGemsOfAFullPiggyBankDropBesideIt) {
    PPEconomyData::setPiggyBankAmountPP(148);
    WinPopup* popup = WinPopupOnLevelTwelve(2);
    ASSERT_NE(popup, nullptr);
    popup->gemsToPiggyBank(WinPopup::PiggyGems(3) - WinPopup::PiggyGems(2));
    EXPECT_EQ(PPEconomyData::getPiggyBankAmount(), 150) << "stored at once, clamped";
    rig.StepSeconds(4.0);
    int gets = 0, drops = 0, lastDrops = 0;
    for (const auto& s : SoundPlayer::Played()) {
        gets += s.name == "CoinGet";
        drops += s.name == "CoinDrop";
        lastDrops += s.name == "CoinDropLast";
    }
    EXPECT_EQ(gets, 2);
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(lastDrops, 1) << "the third gem of the batch drops";
    EXPECT_EQ(popup->shownPiggyAmount, 150);
    EXPECT_EQ(popup->GOPiggyGems[2]->ActiveSelf(), true) << "the dropped gem stays";
}

TEST_F(EndLevel, OutOfShotsTheContinueOfferShowsTheGoalAndThePrice) {
    LoseLevel();
    const uint64_t lost = rig.Frame();
    ContinuePopup* popup = UntilTop<ContinuePopup>(400);
    ASSERT_NE(popup, nullptr);
    // The lose clip (1.5 s) and half a second.
    EXPECT_NEAR(static_cast<double>(rig.Frame() - lost) / 60.0, 2.0, 0.1);
    EXPECT_EQ(popup->txtCount->GetText(), "+5");
    EXPECT_EQ(popup->txtCost->GetText(), "60");
    EXPECT_EQ(popup->txtButton->GetText(), "Bubbles for");
    EXPECT_FALSE(popup->txtHeader->GetText().empty());
    EXPECT_TRUE(screen->TopCanvas->ActiveSelf());
}

TEST_F(EndLevel, GemsBuyMoreShotsAndPlayResumes) {
    PPEconomyData::setGemsAmount(100);
    LoseLevel();
    ContinuePopup* popup = UntilTop<ContinuePopup>(400);
    ASSERT_NE(popup, nullptr);
    popup->onButtonPressed(true);
    popup->onButtonPressed(true);
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 40) << "spent once";
    EXPECT_EQ(queue->NumBubblesLeft, 5);
    EXPECT_FALSE(logic->gameHasEnded);
    EXPECT_TRUE(UntilPlayable());
    EXPECT_FALSE(screen->TopCanvas->ActiveSelf());
}

TEST_F(EndLevel, TooFewGemsOpenTheStoreOverTheOfferWhichTakesPressesAgainLater) {
    PPEconomyData::setGemsAmount(10);
    LoseLevel();
    ContinuePopup* popup = UntilTop<ContinuePopup>(400);
    ASSERT_NE(popup, nullptr);
    popup->onButtonPressed(true);
    EXPECT_TRUE(popup->btnPressedFlag);
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 10);
    rig.StepSeconds(0.1);
    EXPECT_TRUE(popup->btnPressedFlag);
    rig.StepSeconds(0.15);
    EXPECT_FALSE(popup->btnPressedFlag) << "0.2 s later";
    EXPECT_FALSE(popup->closing());
}

TEST_F(EndLevel, QuitFromTheOfferTakesOneLifeAndOpensTheRetry) {
    PPLivesData::setLivesCount(5);
    LoseLevel();
    ContinuePopup* popup = UntilTop<ContinuePopup>(400);
    ASSERT_NE(popup, nullptr);
    popup->OnQuitButtonPressed();
    popup->OnQuitButtonPressed();
    EXPECT_EQ(PPLevelData::getLastLevelFailed(), 1);
    EXPECT_FALSE(screen->TopCanvas->ActiveSelf());
    StartGamePopup* retry = UntilTop<StartGamePopup>(400);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->popupType, StartGamePopup::ObjectivePopupType::Retry);
    EXPECT_EQ(PPLivesData::getLivesCount(), 4) << "exactly one life";
    EXPECT_EQ(screen->livesTaken, 1);
}

TEST_F(EndLevel, QuitFromPauseAsksFirstAndAcceptingTakesOneLifeAndLeaves) {
    PPLivesData::setLivesCount(3);
    OpenAndPlay({Losable()});
    screen->OnPauseButtonPressed();
    PausePopup* pause = UntilTop<PausePopup>(60);
    ASSERT_NE(pause, nullptr);
    pause->OnButtonPressed(true);
    ConfirmationPopup* confirm = UntilTop<ConfirmationPopup>(60);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->primaryText->GetText(), "Do you really want to quit the game?");
    EXPECT_EQ(confirm->secondaryText->GetText(), "(You will lose a life)");
    EXPECT_EQ(screen->CurrentPopups.size(), 2u) << "the pause popup stays under it";
    confirm->OnAcceptButtonPressed();
    confirm->OnAcceptButtonPressed();
    EXPECT_EQ(PPLivesData::getLivesCount(), 2);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.World().ActiveSceneName() == "LevelScreen"; }, 300));
}

// A scene change already on its way refuses another. The control whose change was refused
// commits nothing: its popup stays open, the life stays, and no progress moves.
TEST_F(EndLevel, AControlWhoseSceneChangeIsRefusedCommitsNothing) {
    enum class Control { WinClose, WinNextToTheMap, WinNextToTheNextLevel, QuitConfirmation };
    const struct {
        const char* name;
        Control control;
        int level;
    } cases[] = {{"the win popup's close", Control::WinClose, 1},
                 {"Next to the map", Control::WinNextToTheMap, 1},
                 {"Next into the next level", Control::WinNextToTheNextLevel, 6},
                 {"the quit confirmation", Control::QuitConfirmation, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PPLivesData::setLivesCount(3);
        OpenAndPlay(std::vector<PictureLevel>(static_cast<size_t>(c.level), Clearable(1)), c.level);
        Popup* popup = nullptr;
        if (c.control == Control::QuitConfirmation) {
            popup = OpenQuitConfirmation();
        } else {
            ShootUp();
            popup = UntilTop<WinPopup>(400);
        }
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(Transition::LoadLevel(ScreenTransition::kMapSceneName, 4.0f, {}, engine::Color::Black()));
        auto* win = dynamic_cast<WinPopup*>(popup);
        switch (c.control) {
        case Control::WinClose: win->OnCloseButtonPressed(); break;
        case Control::WinNextToTheMap:
        case Control::WinNextToTheNextLevel: win->btnNextPressed(); break;
        case Control::QuitConfirmation: static_cast<ConfirmationPopup*>(popup)->OnAcceptButtonPressed(); break;
        }
        rig.Step();
        EXPECT_FALSE(popup->closing());
        EXPECT_EQ(PPLivesData::getLivesCount(), 3);
        EXPECT_EQ(PPLevelData::getLastLevelFailed(), 0);
        EXPECT_FALSE(PPLevelData::isNextLevelCall);
        EXPECT_EQ(PPLevelData::getLastPlayedLevel(), c.level);
        if (win) {
            EXPECT_FALSE(win->requestedInterstitialAd) << "Next takes a press again";
        }
        ASSERT_TRUE(rig.StepUntil([] { return !Transition::IsRunning(); }, 600));
    }
}

TEST_F(EndLevel, ReplayRestartsInPlaceWithoutALife) {
    PPLivesData::setLivesCount(2);
    OpenAndPlay({Clearable(1)});
    ShootUp();
    WinPopup* popup = UntilTop<WinPopup>(400);
    ASSERT_NE(popup, nullptr);
    popup->OnReplayButtonPressed();
    popup->OnReplayButtonPressed();
    EXPECT_EQ(screen->gameRestarted, 1);
    EXPECT_EQ(PPLivesData::getLivesCount(), 2);
    EXPECT_EQ(logic->gameState->Score, 0);
    ASSERT_TRUE(UntilPlayable(1800));
    EXPECT_EQ(level().GetTile(0, 0) != nullptr, true) << "the board is built again";
    int rowZero = 0;
    for (int c = 0; c < 11; ++c) rowZero += level().GetTile(0, c) != nullptr;
    EXPECT_EQ(rowZero, 11);
}

TEST_F(EndLevel, ReplayWithoutLivesOpensBuyLivesAndRestartsNothing) {
    PPLivesData::setLivesCount(0);
    OpenAndPlay({Clearable(1)});
    ShootUp();
    WinPopup* popup = UntilTop<WinPopup>(400);
    ASSERT_NE(popup, nullptr);
    popup->OnReplayButtonPressed();
    rig.Step(3);
    EXPECT_EQ(screen->gameRestarted, 0);
    EXPECT_NE(screen->TopPopup(), popup) << "the buy-lives placeholder opened over it";
}

TEST_F(EndLevel, TheChefsWinClipIsNotReplacedByALateReaction) {
    OpenAndPlay({Clearable(2)});
    Chef* chef = screen->chef.Get();
    ASSERT_NE(chef, nullptr);
    EXPECT_EQ(chef->CurrentClip(), chef->idle);
    chef->reactionAnimation = chef->goodShot;
    chef->PlayShotReactionAnimation();
    EXPECT_EQ(chef->CurrentClip(), chef->goodShot);
    EXPECT_EQ(chef->reactionAnimation, chef->badShot);
    chef->PlayGameOverReactionAnimation(true);
    chef->PlayShotReactionAnimation();
    EXPECT_EQ(chef->CurrentClip(), chef->win);
    EXPECT_FLOAT_EQ(chef->ClipDuration(chef->lose), 1.5f);
}

}  // namespace
