// More of the end of a level, played through the level scene and its popups with taps on the
// controls where the UI hit test finds them: the timer continue and loss, pause, the piggy bank and
// the bonus gems of a win, the win's bookkeeping, and replays in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/Bubble.h"
#include "game/board/GameState.h"
#include "game/board/LevelInfo.h"
#include "game/board/ScoreManager.h"
#include "game/data/PPConstants.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/frame/SoundPlayer.h"
#include "game/frame/SoundSystem.h"
#include "game/frame/SpriteSwapper.h"
#include "game/play/Bird.h"
#include "game/play/Chef.h"
#include "game/play/ContinuePopup.h"
#include "game/play/EndLevelLinks.h"
#include "game/play/FixedAspectRatio.h"
#include "game/play/GameScroll.h"
#include "game/play/GameUi.h"
#include "game/play/LevelGoal.h"
#include "game/play/PausePopup.h"
#include "game/play/ScoreWidget.h"
#include "game/play/WinPopup.h"
#include "tests/game/play/EndLevelFixture.h"
#include "tests/support/PictureChapter.h"
#include "tests/support/UiTap.h"

namespace {

using namespace Vorrendal;
using end_level_tests::Clearable;
using end_level_tests::EndLevel;
using testing_support::PictureLevel;

// A mixed board that no single shot clears, descending fast.
PictureLevel Timed() {
    // Thirty shots keep the level from being lost for want of bubbles while the board is still
    // descending.
    PictureLevel level = PictureLevel::Of(R"(
R G B R G B R G B R G
 G B R G B R G B R G
B R G B R G B R G B R
 R G B R G B R G B R
)", 30);
    level.colours = {ColorBubbleType::Red, ColorBubbleType::Green, ColorBubbleType::Blue};
    level.timerSpeed = 60;
    return level;
}

// One shot clears it; the bonus of the shot left over earns three stars.
PictureLevel EasyThreeStars() {
    // Clearable gives two shots. One clears the board and the other is left for the bonus; the
    // thresholds of 1000, 5000 and 9000 give way to ones that bonus can pass.
    PictureLevel level = Clearable(2);
    level.star1 = 10;
    level.star2 = 20;
    level.star3 = 30;
    return level;
}

// Searches depth first: a child is compared before its own children, and its whole branch before
// the next child. The first match wins when a name occurs twice. The root itself is not compared,
// and a null root or an unknown name gives null.
engine::GameObject* FindDeep(engine::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (engine::GameObject* child : root->Children()) {
        if (child->Name() == name) return child;
        if (engine::GameObject* found = FindDeep(child, name)) return found;
    }
    return nullptr;
}

class EndLevelMore : public EndLevel {
protected:
    // Taps a popup's control where the player sees it, once the popup has finished opening.
    void Tap(engine::GameObject* root, std::string_view name) {
        // Controls may sit several levels down in a popup, so the whole tree is searched by name.
        engine::GameObject* control = FindDeep(root, name);
        ASSERT_NE(control, nullptr) << name;
        testing_support::TapCentre(rig, control);
        // The button answers after its press animation, and takes no press until its guards clear.
        rig.StepSeconds(std::max(AnimatedButton::kGlobalGuardSeconds, AnimatedButton::kSelfGuardSeconds) + 0.05);
    }
    // A tap goes to the place the control has on screen at that moment, so a popup that is still
    // opening has to come to rest first.
    void SettleOpening() { rig.StepSeconds(0.6); }
    // Level 1, rewardable for 25 gems, opened and playable.
    void PlayRewardableLevel() {
        engine::Json chapter = testing_support::PictureChapterJson({EasyThreeStars()});
        // A reference into chapter: the two reward fields have to be set through it before the
        // chapter is written out below.
        engine::Json& record = chapter["chapter1"]["levels"][0];
        record["isRewardableLevel"] = true;
        record["rewardAmount"] = 25;
        content.WriteChapter(1, chapter);
        OpenWritten(1);
        ASSERT_TRUE(UntilPlayable());
    }
    // Returns null when no win popup opened, so callers check it first. Otherwise the popup has
    // finished opening and can be tapped.
    WinPopup* WinByShootingUp() {
        ShootUp();
        WinPopup* popup = UntilTop<WinPopup>(600);
        if (popup) SettleOpening();
        return popup;
    }
    // The debug panel's win, then Replay from its popup, until the replay is playable.
    void ForceAWinAndReplay(int stars) {
        logic->WinGame(stars);
        WinPopup* popup = UntilTop<WinPopup>(600);
        ASSERT_NE(popup, nullptr);
        SettleOpening();
        Tap(popup->GetGameObject(), "ReplayButton");
        // The limit is 1800 frames, or 30 seconds, since the replay goes through its fly-in before
        // play starts again.
        ASSERT_TRUE(UntilPlayable(1800));
    }
    GameScroll* scroll() { return screen->GameScroll.Get(); }
    // The ground bubble moves with the board, so its height stands for the board's: a smaller
    // value means that the board has descended. Without a ground bubble the result is 0.
    float GroundY() {
        const Bubble* ground = level().GetGroundBubble();
        return ground ? ground->GetGameObject()->Position().y : 0.0f;
    }
    // Counts within what SoundPlayer has recorded since it was last cleared, so a test that needs
    // exact numbers has to clear it first.
    static int CountPlayed(const char* name) {
        int n = 0;
        for (const auto& s : SoundPlayer::Played()) n += s.name == name;
        return n;
    }
};

TEST_F(EndLevelMore, ATimerLevelLostAtTheBottomLineContinuesForGemsWithTheBoardPushedBack) {
    PPEconomyData::setGemsAmount(100);
    OpenAndPlay({Timed()});
    // Comes after the level is open, because it sets the configuration on the screen, the logic
    // and the queue of that level. The price is then 60 gems for 5 rows, which is what the popup
    // has to show.
    UseContinueConfig();
    ASSERT_TRUE(scroll()->isTimerLevel);
    // 3600 frames are a minute at 60 a second, the time allowed for the board to come down to the
    // bottom line with no shot fired.
    ContinuePopup* popup = UntilTop<ContinuePopup>(3600);
    ASSERT_NE(popup, nullptr) << "the board never reached the bottom line";
    EXPECT_TRUE(logic->gameHasEnded);
    // Header and description come from the level's goal, so they are compared with what the goal
    // answers and not with fixed words.
    const ContinuePopupTexts texts = screen->levelInfo->Goals[0]->getContinuePopupText(*logic->gameState);
    EXPECT_EQ(popup->txtHeader->GetText(), texts.header);
    EXPECT_EQ(popup->txtDescription->GetText(), texts.description);
    EXPECT_EQ(popup->txtButton->GetText(), "Rows for");
    EXPECT_EQ(popup->txtCount->GetText(), "+5");
    EXPECT_EQ(popup->txtCost->GetText(), "60");
    // Taken once the popup is up, so that both the standing still and the push back are measured
    // from the place of the loss.
    const float lostAt = GroundY();
    SettleOpening();
    EXPECT_NEAR(GroundY(), lostAt, 1e-5) << "the board stands while the offer is open";

    Tap(popup->GetGameObject(), "GemButton");
    // 100 gems less the price of 60.
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 40);
    EXPECT_FALSE(logic->gameHasEnded);
    rig.StepSeconds(0.35);
    EXPECT_FALSE(scroll()->isPlayingTimerLevelContinueScroll);
    EXPECT_GT(GroundY(), lostAt) << "pushed back up by the bought rows";
    EXPECT_FALSE(scroll()->isScrollDisabled) << "and descending again";

    ASSERT_TRUE(UntilPlayable()) << "shooting is possible again";
    Click(AimPoint(90));
    // Either sign will do: the launcher's bubble is gone, or the logic already has the shot's work
    // to finish.
    ASSERT_TRUE(rig.StepUntil([&] { return queue->currentBubble == nullptr || logic->HasPendingWork(); }, 120))
        << "the shot left the launcher";
}

TEST_F(EndLevelMore, PauseDropsTheAimStopsTheDescentAndLocksInputUntilContinue) {
    PictureLevel timed = Timed();
    // Far slower than the 60 of the other timer tests, so the board moves enough to measure and
    // does not reach the bottom line during the test.
    timed.timerSpeed = 5;
    OpenAndPlay({timed});
    PressAndHold(AimPoint(70), 2);
    ASSERT_TRUE(shooter->isUserPressing);
    ASSERT_FALSE(shooter->lineHidden);
    // Counted while the finger is still down, so that a shot let off by the pause or by the
    // release would show as a difference.
    const int shotsLeft = queue->NumBubblesLeft;

    screen->OnPauseButtonPressed();
    PausePopup* pause = UntilTop<PausePopup>(60);
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(shooter->isUserPressing);
    EXPECT_TRUE(shooter->lineHidden) << "the aim is dropped";
    EXPECT_TRUE(screen->IsInputLocked);
    EXPECT_EQ(pause->levelText->GetText(), "Level 1");
    // The finger is lifted while the popup is open. With the aim dropped and input locked, this
    // release must not fire.
    Release(AimPoint(70));
    const float pausedAt = GroundY();
    rig.StepSeconds(1.0);
    EXPECT_NEAR(GroundY(), pausedAt, 1e-5) << "no descent while paused";
    EXPECT_EQ(queue->NumBubblesLeft, shotsLeft) << "the held finger shot nothing";

    Tap(pause->GetGameObject(), "ContinueButton");
    // Leaves time for the popup to close: input and the descent are to be back only once it is
    // gone.
    rig.StepSeconds(0.7);
    EXPECT_EQ(rig.World().FindObjectOfType<PausePopup>(), nullptr);
    EXPECT_FALSE(screen->IsInputLocked);
    EXPECT_FALSE(scroll()->isScrollDisabled);
    rig.StepSeconds(0.5);
    EXPECT_LT(GroundY(), pausedAt) << "the descent resumed";
}

TEST_F(EndLevelMore, ContinueFromPauseAsksForTheAfterTurnScroll) {
    std::string tall;
    // Fourteen rows, eleven bubbles in the even ones and ten in the indented odd ones, for a board
    // tall enough to have a scroll position to return to.
    for (int row = 0; row < 14; ++row) tall += row % 2 ? " G B R G B R G B R G\n" : "R G B R G B R G B R G\n";
    PictureLevel level = PictureLevel::Of(tall, 30);
    level.colours = {ColorBubbleType::Red, ColorBubbleType::Green, ColorBubbleType::Blue};
    OpenAndPlay({level});
    screen->OnPauseButtonPressed();
    PausePopup* pause = UntilTop<PausePopup>(60);
    ASSERT_NE(pause, nullptr);
    SettleOpening();
    // The board stands out of place, as after a turn whose scroll was held back.
    scroll()->ScrollLevel(3, 0, false, {});
    rig.Step();
    // Counted after the test's own ScrollLevel, so only a scroll asked for by Continue can raise
    // the number, and it has to be exactly one.
    const int scrolls = rig.CountLogs("Scrolling Level: ");
    Tap(pause->GetGameObject(), "ContinueButton");
    rig.StepSeconds(0.5);
    EXPECT_EQ(rig.CountLogs("Scrolling Level: "), scrolls + 1);
}

TEST_F(EndLevelMore, TheMusicAndSoundSwitchesStoreTheirStateAndShowItWhenReopened) {
    const struct {
        const char* button;
        const char* key;
        const char* off;
        const char* on;
    } cases[] = {{"MusicButton", SoundSystem::kMusicEnabledKey, "ui/music/off", "ui/music/on"},
                 {"SoundButton", SoundSystem::kSoundEnabledKey, "ui/sound/off", "ui/sound/on"}};
    OpenAndPlay({Clearable(3)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        screen->OnPauseButtonPressed();
        PausePopup* pause = UntilTop<PausePopup>(60);
        ASSERT_NE(pause, nullptr);
        SettleOpening();
        // Takes the popup as an argument because each opening gives a new one, and the button has
        // to be looked up in the one now showing.
        auto sprite = [&](PausePopup* p) {
            return FindDeep(p->GetGameObject(), c.button)->GetComponent<engine::ui::Image>()->Sprite();
        };
        EXPECT_EQ(sprite(pause), c.on);
        Tap(pause->GetGameObject(), c.button);
        // The fallback is the opposite of the expected value, here and in the read after switching
        // on. A key that was never stored would therefore fail the check.
        EXPECT_EQ(engine::PrefsStore::Current().GetInt(c.key, 1), 0);
        EXPECT_EQ(sprite(pause), c.off);
        Tap(pause->GetGameObject(), "ContinueButton");
        // The first popup has to be gone before the next opens, or UntilTop could return the old
        // one, which would prove nothing about the stored state.
        rig.StepSeconds(0.7);

        screen->OnPauseButtonPressed();
        pause = UntilTop<PausePopup>(60);
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(sprite(pause), c.off) << "a reopened popup shows the stored state";
        SettleOpening();
        Tap(pause->GetGameObject(), c.button);
        EXPECT_EQ(engine::PrefsStore::Current().GetInt(c.key, 0), 1);
        EXPECT_EQ(sprite(pause), c.on);
        Tap(pause->GetGameObject(), "ContinueButton");
        rig.StepSeconds(0.7);
    }
}

TEST_F(EndLevelMore, NewHighScoreNeedsAStrictlyHigherScore) {
    // The same shots score the same every time: learn the score, then store it, above and below it.
    OpenAndPlay({EasyThreeStars()});
    // This first win only measures the score; the cases below are built around it.
    WinPopup* first = WinByShootingUp();
    ASSERT_NE(first, nullptr);
    const int score = logic->gameState->Score;
    ASSERT_GT(score, 0);
    const struct {
        int stored;
        const char* text;
    } cases[] = {{score, ""}, {score + 1, ""}, {score - 1, "New HighScore"}};
    // An equal score is not a new record and neither is one below the stored value. Only a stored
    // score one point lower brings up the text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before the level is opened and won, so the win finds it as the score to beat.
        engine::PrefsStore::Current().SetInt("level_score_1", c.stored);
        OpenAndPlay({EasyThreeStars()});
        WinPopup* popup = WinByShootingUp();
        ASSERT_NE(popup, nullptr);
        // The cases are only meaningful while the replayed shots still give the score measured
        // above.
        ASSERT_EQ(logic->gameState->Score, score);
        EXPECT_EQ(popup->txtHighScore->GetText(), c.text);
        EXPECT_EQ(WinPopup::previousScore, c.stored);
        // The better of the two stays stored, so a weaker win does not lower it.
        EXPECT_EQ(EndLevelLinks::StoredLevelScore(1), std::max(score, c.stored));
    }
}

TEST_F(EndLevelMore, AScoreBelowTheFirstStarIsRaisedToIt) {
    // With a single shot nothing is left over for a bonus, so the score stays far below the first
    // star's 50000 unless it is raised.
    PictureLevel level = Clearable(1);
    level.star1 = 50000;
    level.star2 = 60000;
    level.star3 = 70000;
    OpenAndPlay({level});
    ShootUp();
    ASSERT_TRUE(logic->gameHasEnded);
    EXPECT_EQ(logic->gameState->Score, 50000);
    WinPopup* popup = UntilTop<WinPopup>(600);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(PPLevelData::getLevelStars(1), 1);
    EXPECT_EQ(popup->txtScore->GetText(), "50000");
}

TEST_F(EndLevelMore, TheStoredProgressChangesExactlyWhenThePopupOpens) {
    const struct {
        int storedNext;
        int storedStars;
        bool laterAttempt;
        int nextAfter;
        int starsAfter;
        bool pin;
    } cases[] = {
        {1, 0, false, 2, 3, true},  // first win of the next level
        {3, 1, false, 3, 3, true},  // an earlier level: no unlock, more stars kept
        {1, 0, true, 2, 3, false},  // not the first attempt: no golden pin
    };
    for (const auto& c : cases) {
        // Makes a readable number of the case: 100 for the first, 310 for the second and 101 for
        // the later attempt.
        SCOPED_TRACE(c.storedNext * 100 + c.storedStars * 10 + c.laterAttempt);
        // Each case needs its own starting progress, so nothing stored by the case before may be
        // left when this one sets its values.
        engine::PrefsStore::Install(nullptr);
        PPLevelData::setNextLevel(c.storedNext);
        // Zero is left unstored, so these cases start as a level without any stars would.
        if (c.storedStars) PPLevelData::setLevelStars(1, c.storedStars);
        if (c.laterAttempt) PPLevelData::setLastLevelAttempted(1);
        OpenAndPlay({EasyThreeStars()});
        ShootUp();
        // Stops between the end of the bonus sequence and the popup. The game is won by then, yet
        // the stored progress must still be the old one.
        ASSERT_TRUE(rig.StepUntil([&] { return !queue->isPlayingEndGameSequence; }, 600));
        EXPECT_EQ(PPLevelData::getNextLevel(), c.storedNext) << "not before the popup";
        EXPECT_EQ(PPLevelData::getLevelStars(1), c.storedStars);
        WinPopup* popup = UntilTop<WinPopup>(600);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(PPLevelData::getNextLevel(), c.nextAfter);
        EXPECT_EQ(PPLevelData::getLevelStars(1), c.starsAfter);
        EXPECT_EQ(PPLevelData::getGoldenPinStatusForLevel(1), c.pin);
    }
}

TEST_F(EndLevelMore, TheGoldenBadgePlaysOncePerLevel) {
    // Level 1 counts as won already and its pin is set by hand, so the badge is due without
    // earning it in this test.
    PPLevelData::setNextLevel(2);
    PPLevelData::setGoldenPinStatusForLevel(1);
    bool played[2] = {};
    // Loops by reference, so each win writes into its own place in the array. Both rounds share
    // one store, which is how the second can know that the badge has been shown.
    for (bool& badge : played) {
        OpenAndPlay({EasyThreeStars()});
        WinPopup* popup = WinByShootingUp();
        ASSERT_NE(popup, nullptr);
        badge = popup->goldBadgePlayed;
    }
    EXPECT_TRUE(played[0]);
    EXPECT_FALSE(played[1]) << "the badge of a level plays once";
}

TEST_F(EndLevelMore, NextAppearsAfterTheScoreboardAndOnlyItsFirstTapCounts) {
    OpenAndPlay({EasyThreeStars()});
    WinPopup* popup = WinByShootingUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->buttonNext->ActiveSelf());
    // Next stays hidden until the scoreboard has raised its end notice, so the wait is for that
    // notice and not for a fixed time.
    ASSERT_TRUE(UntilScoreboardDone(900));
    rig.StepSeconds(0.6);  // Next scales in
    Tap(popup->GetGameObject(), "NextButton");
    EXPECT_TRUE(popup->requestedInterstitialAd);
    EXPECT_TRUE(popup->closing());
    // The second tap lands while the popup is already closing and must not get in the way of the
    // change of scene awaited below.
    Tap(popup->GetGameObject(), "NextButton");
    ASSERT_TRUE(rig.StepUntil([&] { return rig.World().ActiveSceneName() == "LevelScreen"; }, 300));
}

TEST_F(EndLevelMore, TheFirstThreeStarWinOfARewardableLevelPaysAtOnceAndWaitsForATouch) {
    PPEconomyData::setGemsAmount(10);
    PlayRewardableLevel();
    WinPopup* popup = WinByShootingUp();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(rig.StepUntil([&] { return popup->GOGemsReward->ActiveSelf(); }, 600));
    // 10 + 25 = 35, already in the wallet before the panel is touched, so leaving the game at this
    // point loses nothing.
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 35) << "credited as the panel shows";
    EXPECT_EQ(popup->txtGemsAmount->GetText(), "You have earned 25 extra gems");
    // Long enough to show that no timer of a few seconds moves the panel on by itself.
    rig.StepSeconds(4.0);
    EXPECT_TRUE(popup->GOGemsReward->ActiveSelf()) << "the panel waits for a touch";
    EXPECT_FALSE(popup->GOScoreBoard->ActiveSelf());
    // The player touches the panel itself.
    Tap(popup->GetGameObject(), "GemsReward");
    ASSERT_TRUE(rig.StepUntil([&] { return popup->GOScoreBoard->ActiveSelf(); }, 120));
    EXPECT_FALSE(popup->GOGemsReward->ActiveSelf());
    // The touch only moves on to the scoreboard; a second payment there would make it 60.
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 35) << "paid once";
}

// A wallet near the top of the stored type takes the reward and stops there, never wrapping.
TEST_F(EndLevelMore, TheRewardOfAFullWalletStopsAtTheTop) {
    // Only 10 below the largest int, so a plain addition of the 25 gems would overflow, which is
    // undefined for a signed type.
    PPEconomyData::setGemsAmount(std::numeric_limits<int>::max() - 10);
    PlayRewardableLevel();
    WinPopup* popup = WinByShootingUp();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(rig.StepUntil([&] { return popup->GOGemsReward->ActiveSelf(); }, 600));
    EXPECT_EQ(PPEconomyData::getGemsAmount(), std::numeric_limits<int>::max());
}

TEST_F(EndLevelMore, ThePiggyBankTakesTheGemsOfImprovedStarsUpToItsLimit) {
    const struct {
        int bank;
        int storedStars;
        int stored;
        int gets;
        int lastDrops;
    } cases[] = {{0, 0, 6, 6, 0}, {146, 1, 150, 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        PPEconomyData::setPiggyBankAmountPP(c.bank);
        // Also clears the recorded sounds, so the counts below hold only what the bank plays from
        // here on.
        WinPopup* popup = WinPopupOnLevelTwelve(c.storedStars);
        ASSERT_NE(popup, nullptr);
        // Called directly with three stars, so no level has to be played; the improvement is
        // measured against the star count given to the popup above.
        popup->calculatePiggyGems(3);
        EXPECT_EQ(PPEconomyData::getPiggyBankAmount(), c.stored);
        // Leaves time for the coins to arrive one after another; the amount shown must then agree
        // with the amount stored.
        rig.StepSeconds(6.0);
        EXPECT_EQ(CountPlayed("CoinGet"), c.gets);
        EXPECT_EQ(CountPlayed("CoinDropLast"), c.lastDrops);
        EXPECT_EQ(CountPlayed("CoinDrop"), 0);
        EXPECT_EQ(popup->shownPiggyAmount, c.stored);
    }
}

// The win popup's panels leave gaps: behind it the level's HUD, the launcher's base and the chef
// are gone. A replay brings the chef back for its fly-in and the rest once play starts again.
TEST_F(EndLevelMore, TheWinPopupHidesTheHudTheLauncherAndTheChefUntilTheReplayPlays) {
    PPLivesData::setLivesCount(3);
    OpenAndPlay({EasyThreeStars()});
    engine::GameObject* hud = screen->GOHUDCanvas.Get();
    engine::GameObject* base = screen->launcherBase.Get();
    // The chef is judged by whether his renderer draws, the HUD and the launcher's base by whether
    // their objects are active.
    const engine::Renderer* chef = screen->chef ? screen->chef->animator.Get() : nullptr;
    ASSERT_TRUE(hud && base && chef);
    // The defaulted comparison checks all three at once, so each stage of the test is a single
    // expected state.
    struct Shown {
        bool hud, launcher, chef;
        bool operator==(const Shown&) const = default;
    };
    const auto shown = [&] { return Shown{hud->ActiveInHierarchy(), base->ActiveInHierarchy(), chef->IsDrawn()}; };
    // The extra parentheses are needed: without them the commas inside the braces would split the
    // macro's argument.
    EXPECT_TRUE((shown() == Shown{true, true, true})) << "in play";
    ShootUp();
    EXPECT_TRUE((shown() == Shown{true, true, true})) << "the win's wait";
    WinPopup* popup = UntilTop<WinPopup>(600);
    ASSERT_NE(popup, nullptr);
    SettleOpening();
    EXPECT_TRUE((shown() == Shown{false, false, false})) << "behind the win popup";
    Tap(popup->GetGameObject(), "ReplayButton");
    // Checked right after the tap, before play starts: the chef is back already, while the HUD and
    // the launcher have to wait.
    EXPECT_TRUE((shown() == Shown{false, false, true})) << "the replay's fly-in";
    ASSERT_TRUE(UntilPlayable(1800));
    EXPECT_TRUE((shown() == Shown{true, true, true})) << "in play again";
}

TEST_F(EndLevelMore, ReplaysFromTheWinPopupKeepTheFirstFitAndTakeNoLife) {
    // Set before the level opens, so the first fit is already made for this tall screen and the
    // later layouts can be compared with it.
    rig.SetScreen(1080, 2400);
    PPLivesData::setLivesCount(3);
    OpenAndPlay({EasyThreeStars()});
    FixedAspectRatio* fit = rig.World().FindObjectOfType<FixedAspectRatio>();
    ASSERT_NE(fit, nullptr);
    ASSERT_TRUE(fit->LetterU && fit->LetterU2);
    struct Layout {
        float cameraSize;
        engine::Vec2 barAt, barSize;
        const engine::GameObject* letterUParent;
        bool operator==(const Layout&) const = default;
    };
    // Reads camera, bar and parent anew at each call, so the same lambda gives the first layout
    // and the one after each replay.
    auto layout = [&] {
        return Layout{engine::Camera::Main()->OrthographicSize(), fit->LetterU2->AnchoredPosition(),
                      fit->LetterU2->SizeDelta(), fit->LetterU->GetGameObject()->Parent()};
    };
    const Layout first = layout();
    for (int replay = 1; replay <= 3; ++replay) {
        SCOPED_TRACE(replay);
        WinPopup* popup = WinByShootingUp();
        ASSERT_NE(popup, nullptr);
        Tap(popup->GetGameObject(), "ReplayButton");
        // The restart is counted on the tap itself, and the count goes on across replays because
        // the scene stays the same.
        EXPECT_EQ(screen->gameRestarted, replay);
        EXPECT_EQ(PPLivesData::getLivesCount(), 3) << "a replay takes no life";
        ASSERT_TRUE(UntilPlayable(1800));
        // Compared exactly, without a tolerance: a fit applied again on top of the first would add
        // up over the three replays.
        EXPECT_TRUE(layout() == first);
        EXPECT_EQ(logic->gameState->Score, 0);
        ScoreWidget* widget = screen->GameUi->scoreWidget.Get();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->scoreText->GetText(), "0");
        EXPECT_FLOAT_EQ(widget->progressBarImage->FillAmount(), 0.0f);
    }
}

}  // namespace

namespace {

// The debug panel's win with a star count: the stars and the best score stored are that star's,
// not what was played. Only debug builds have the panel.
TEST_F(EndLevelMore, TheDebugWinStoresTheThresholdOfItsStarCount) {
    // GTEST_SKIP leaves the test here, so other builds report it as skipped and not as failed.
    if (!engine::kDebugBuild) GTEST_SKIP() << "the debug win exists in debug builds only";
    const struct {
        int stars;
        int score;
    } cases[] = {{1, 1000}, {2, 5000}, {3, 9000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        // Without this the higher stars or score of an earlier case could stand in for what the
        // present one should store.
        engine::PrefsStore::Current().DeleteAll();
        OpenAndPlay({Clearable(5)});
        // No shot is fired, so the stored score can only come from the thresholds 1000, 5000 and
        // 9000 that Clearable sets.
        logic->WinGame(c.stars);
        WinPopup* popup = UntilTop<WinPopup>(600);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(PPLevelData::getLevelStars(1), c.stars);
        EXPECT_EQ(EndLevelLinks::StoredLevelScore(1), c.score);
    }
}

}  // namespace

namespace {

// A win replayed for the stars it already has improves nothing, so it pays nothing: no bonus gems
// for a first three stars, and none into the piggy bank (which counts from the stars before).
TEST_F(EndLevelMore, AReplayedWinPaysOnlyForStarsItImproves) {
    PPLivesData::setLivesCount(3);
    PPEconomyData::setGemsAmount(10);
    PlayRewardableLevel();
    for (int win = 1; win <= 3; ++win) {
        SCOPED_TRACE(win);
        WinPopup* popup = WinByShootingUp();
        ASSERT_NE(popup, nullptr);
        // The first win starts from no stars and stores three, so the later ones start from three
        // and have nothing left to improve.
        EXPECT_EQ(popup->previousStarCount, win == 1 ? 0 : 3) << "the stars before this win";
        // The win goes on to either the gems panel or the scoreboard, so the wait ends with
        // whichever shows first and the checks below tell them apart.
        ASSERT_TRUE(rig.StepUntil(
            [&] { return popup->GOGemsReward->ActiveSelf() || popup->GOScoreBoard->ActiveSelf(); }, 900));
        EXPECT_EQ(popup->GOGemsReward->ActiveSelf(), win == 1) << "the bonus shows for the first three stars";
        // 10 + 25 after the first win, and the same after the second and third.
        EXPECT_EQ(PPEconomyData::getGemsAmount(), 35);
        Tap(popup->GetGameObject(), "ReplayButton");
        ASSERT_TRUE(UntilPlayable(1800));
    }
}

// A replay starts as a freshly loaded level would: the boosters armed for the last attempt served
// it, and what that attempt reached stays with it.
TEST_F(EndLevelMore, AReplayKeepsNoBoosterOfTheAttemptBefore) {
    PPLivesData::setLivesCount(3);
    engine::PrefsStore& store = engine::PrefsStore::Current();
    // The boosters are armed in the store before the level opens, since loading the level is what
    // hands them to the queue.
    store.SetInt(PPConstants::PGBSuperSwapStateInt, 1);
    store.SetInt(PPConstants::PGBChargeFillStateInt, 1);
    OpenAndPlay({EasyThreeStars()});
    // Makes sure the first attempt really had both boosters; without this the checks after the
    // replay would prove nothing.
    ASSERT_TRUE(queue->isSuperSwapActive);
    ASSERT_TRUE(queue->isChargeShotPGBEnabled);
    WinPopup* popup = WinByShootingUp();
    ASSERT_NE(popup, nullptr);
    Tap(popup->GetGameObject(), "ReplayButton");
    ASSERT_TRUE(UntilPlayable(1800));
    EXPECT_FALSE(queue->isSuperSwapActive);
    EXPECT_FALSE(queue->isChargeShotPGBEnabled) << "no charged shot nobody paid for";
    EXPECT_FALSE(queue->shouldEquipChargedShot);
    // Back to the two bubbles a launcher holds without the super swap.
    EXPECT_EQ(queue->shooterBubbleCount, 2);
}

PictureLevel MixedRows(int shots) {
    PictureLevel level = PictureLevel::Of(level_screen_tests::kMixedRows, shots);
    level.colours = {ColorBubbleType::Red, ColorBubbleType::Green, ColorBubbleType::Blue};
    return level;
}

TEST_F(EndLevelMore, AfterAForcedWinTheReplaysFirstTurnWinsNothing) {
    PPLivesData::setLivesCount(3);
    OpenAndPlay({MixedRows(10)});
    ForceAWinAndReplay(2);
    // Both marks of the forced win have to be cleared by the replay, so that its first turn is
    // judged by the board alone.
    EXPECT_FALSE(logic->winGame);
    EXPECT_EQ(logic->winWithStars, 0);
    Click(AimPoint(90));
    ASSERT_TRUE(UntilTurnDone());
    EXPECT_FALSE(logic->gameHasEnded) << "one shot into two full rows wins nothing";
}

TEST_F(EndLevelMore, AReplaysFirstScoringTurnCountsFromItsOwnZero) {
    PPLivesData::setLivesCount(3);
    // The red shot bursts the red row and leaves the green one.
    PictureLevel level = PictureLevel::Of(R"(
G G G G G G G G G G G
 R R R R R R R R R R
)", 10);
    level.colours = {ColorBubbleType::Green, ColorBubbleType::Red};
    level.startingPair = std::pair{ColorBubbleType::Red, ColorBubbleType::Red};
    OpenAndPlay({level});
    // Bursts score, whatever the content folder's configuration says.
    config = *screen->GameConfig;
    // The copy is a member of the fixture, so the pointer given to the logic stays valid after
    // this block of lines.
    config.DefaultBubbleScore = 10;
    logic->gameConfig = &config;
    // The score manager is built from a configuration, so a new one is needed for the changed
    // bubble score to count.
    logic->scoreManager = std::make_unique<ScoreManager>(config);
    Click(AimPoint(90));
    ASSERT_TRUE(UntilTurnDone());
    const int firstTurn = logic->gameState->Score;
    ASSERT_GT(firstTurn, 0) << Print();
    // Forcing the win leaves the first attempt's score behind, which the replay must not take as
    // its starting point.
    ForceAWinAndReplay(1);
    Click(AimPoint(90));
    ASSERT_TRUE(UntilTurnDone());
    ASSERT_FALSE(logic->gameHasEnded);
    EXPECT_EQ(logic->gameState->Score, firstTurn) << "the same shot scores the same";
    Chef* chef = screen->chef.Get();
    ASSERT_NE(chef, nullptr);
    ASSERT_FALSE(chef->played.empty());
    // Measured against the score of the attempt before, a turn that only reaches firstTurn again
    // would be no rise, and the chef would show a bad shot.
    EXPECT_EQ(chef->played.back(), chef->goodShot) << "the score rose from this attempt's zero";
}

// A bird that starts three rows down, so a bird level is not won before it has flown.
constexpr const char* kBirdOnRowThree = "Tests/BirdOnRowThree";
// Registered under a path of its own, so a test can name it as the logic's bird template. The
// bird's row is set as the object is made, before the logic sees it.
ENGINE_REGISTER_TEMPLATE(kBirdOnRowThree, [] {
    engine::GameObject* object = engine::World::Current().CreateObject("Bird");
    object->AddComponent<Bird>()->row = 3;
    return object;
});

TEST_F(EndLevelMore, AReplayedBirdLevelStartsWithANewBirdThreeRowsDown) {
    PPLivesData::setLivesCount(3);
    engine::Json chapter = testing_support::PictureChapterJson({MixedRows(10)});
    // Replaces the goals of level 1 with a single one, so the bird's escape alone decides the win.
    chapter["chapter1"]["levels"][0]["Goals"] = engine::Json::array({engine::Json{{"kind", "BirdEscapeGoal"}}});
    content.WriteChapter(1, chapter);
    OpenWritten(1);
    // Set after the level has opened and before it is playable, in time for the bird to be made
    // from this template. The replay uses the same one.
    logic->birdTemplate = kBirdOnRowThree;
    // Playable once the bird has taken its place.
    auto untilBirdSettled = [&] { return rig.StepUntil([&] { return !logic->currentTurnActive; }, 120); };
    ASSERT_TRUE(UntilPlayable());
    ASSERT_TRUE(untilBirdSettled());
    Bird* first = logic->GOBird ? logic->GOBird->GetComponent<Bird>() : nullptr;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(logic->gameState->birdRow, 3);
    // It escapes with the next turn: the level is won.
    first->scriptedRows = {0};
    Click(AimPoint(90));
    WinPopup* popup = UntilTop<WinPopup>(1200);
    ASSERT_NE(popup, nullptr);
    SettleOpening();
    // Holds the object through a Ref, which turns false once the object is destroyed, where a raw
    // pointer would be left dangling.
    const engine::Ref<engine::GameObject> escaped(first->GetGameObject());

    Tap(popup->GetGameObject(), "ReplayButton");
    ASSERT_TRUE(UntilPlayable(1800));
    ASSERT_TRUE(untilBirdSettled());
    EXPECT_FALSE(escaped) << "the bird of the last attempt is gone";
    ASSERT_TRUE(logic->GOBird);
    // Row 3 again, not the row 0 where the last attempt ended; from there the first turn would
    // already count as an escape.
    EXPECT_EQ(logic->gameState->birdRow, 3);
    Click(AimPoint(90));
    ASSERT_TRUE(UntilTurnDone());
    EXPECT_FALSE(logic->gameHasEnded) << "the new bird has not escaped";
}

// A timer level lost at the bottom line is over at once: nothing is shot while the lose clip plays.
TEST_F(EndLevelMore, ATimerLevelLostAtTheBottomLineTakesNoShotWhileTheLoseClipPlays) {
    OpenAndPlay({Timed()});
    // Stops on the frame on which the loss is known, before the continue popup opens, since that
    // wait is the time being tested.
    ASSERT_TRUE(rig.StepUntil([&] { return logic->gameHasEnded; }, 3600));
    EXPECT_FALSE(logic->GameStarted);
    EXPECT_FALSE(screen->CanPlayerShoot());
    // The queue hears of the end exactly once.
    EXPECT_EQ(queue->gameEndedCalls, 1);
    const int turns = logic->turnNumber;
    // Clicks without UntilPlayable, since the level is not playable any more and the click is
    // meant to be ignored.
    Click(AimPoint(90));
    rig.Step(10);
    EXPECT_EQ(Top<ContinuePopup>(), nullptr) << "still in the lose clip's wait";
    EXPECT_EQ(logic->turnNumber, turns) << "no shot after the loss";
}

}  // namespace
