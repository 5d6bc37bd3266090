// The start popup and its pre-game booster toggles, opened from the temporary map: what a filling
// shows and stores, the teaching levels, the shop and lives detours, Play and close in each role.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/storage/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/BubbleFactory.h"
#include "game/board/LevelInfo.h"
#include "game/board/ListShuffle.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPConstants.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/economy/BuyBoostersPopup.h"
#include "game/economy/BuyLivesPopup.h"
#include "game/frame/ScreenTransition.h"
#include "game/frame/SoundPlayer.h"
#include "game/frame/Transition.h"
#include "game/play/ButtonPGB.h"
#include "game/play/LevelGoal.h"
#include "game/social/ButtonWatchAd.h"
#include "game/social/Scoreboard/Scoreboard.h"
#include "game/tutorials/TutorialManager.h"
#include "sdk/RewardedVideo.h"
#include "tests/game/map/MapFixture.h"
#include "tests/support/UiLayout.h"

using namespace Vorrendal;
using map_tests::MapFixture;
using Role = StartGamePopup::ObjectivePopupType;

namespace {

// The order matches the popup's buttonsPGB, so an index into this array also picks the toggle: 0
// is ExtraBubbles, 1 SuperSwap, 2 ChargeFill. Tests below use both the loop index and those bare
// numbers, so reordering one side alone makes them press the wrong booster.
constexpr std::array<PGBType, 3> kTypes{PGBType::ExtraBubbles, PGBType::SuperSwap, PGBType::ChargeFill};

// Opens the popup through the map and notes the level number of each filling announced while a
// test runs. The static helpers read back what the popup stored or shows, so the tests can compare
// state without going through the popup's own getters.
class StartGame : public MapFixture {
public:
    StartGame() {
        // The handler captures this while the event is static and outlives the fixture, so the
        // destructor has to remove it by its token. Otherwise a later test's popup would call into
        // a destroyed object.
        token = StartGamePopup::StartGamePopupEvent.Add([this](int level) { filled.push_back(level); });
        // The list of played sounds is static too; without clearing it, sounds of an earlier test
        // would turn up in Sounds().
        SoundPlayer::ClearPlayed();
    }
    ~StartGame() override { StartGamePopup::StartGamePopupEvent.Remove(token); }

    // The popup of `number` from the map, with the next level far enough for it to open.
    StartGamePopup* Open(int number) {
        // Raises the next level but never lowers it, so a test can store a higher one first. With
        // 10 stored and level 9 opened, it stays 10, which is how a level already passed is shown
        // again.
        if (PPLevelData::getNextLevel() < number) PPLevelData::setNextLevel(number);
        OpenMap();
        return OpenLevel(number);
    }
    // The popup opened by the map's screen itself in another role.
    StartGamePopup* OpenInRole(int number, Role role) {
        // Sets the next level outright, unlike Open, which keeps a higher value already stored.
        PPLevelData::setNextLevel(number);
        OpenMap();
        // Does in the callback what opening from the map would do: fill first, then switch the
        // role. Start needs no switch, since it is the role the popup has without one.
        map->OpenPopup<StartGamePopup>(StartGamePopup::kTemplatePath, [number, role](StartGamePopup& popup) {
            popup.LoadLevelData(number);
            if (role == Role::Retry) popup.setupForRetry();
            if (role == Role::Next) popup.setupForNextLevel();
        });
        rig.StepSeconds(0.3);
        return StartPopup();
    }
    // A tap that waits only for the click, not for the guards: the press lands before a scene
    // change could load.
    void QuickTap(const engine::GameObject* object) {
        const engine::Vec2 at = CentreOf(object);
        // Press and release fall on consecutive frames, the shortest complete click the script can
        // give.
        const uint64_t f = rig.NextFrame();
        rig.Script().Press(f, at).Release(f + 1, at);
        rig.StepSeconds(0.2);
    }

    // Whatever the layout, every row the player reads or presses lies on the frame, and the rows
    // below the title and the stars keep apart.
    static void ExpectInsideTheFrameAndApart(const StartGamePopup* popup) {
        using testing_support::BoxOf;
        const testing_support::UiBox frame = BoxOf("the frame", popup->GetGameObject()->Find("Frame"));
        // The level title and stars are checked against the frame but not against one another or
        // the rows, so they are kept in a list of their own.
        std::vector<testing_support::UiBox> header = {BoxOf("the level", popup->levelText->GetGameObject())};
        for (const auto& star : popup->starImages) header.push_back(BoxOf("a star", star->GetGameObject()));
        std::vector<testing_support::UiBox> rows = {
            BoxOf("Play", popup->playButton.Get()),
            BoxOf("the video button", popup->btnRewardableAd->GetGameObject()),
            BoxOf("the objective", popup->objectiveText->GetGameObject())};
        // Optional rows join the list when they are shown; a hidden one may keep a position that
        // overlaps its neighbours and would fail the check for nothing.
        if (popup->scoreboardVisible) rows.push_back(BoxOf("the scoreboard", popup->scoreboard->GetGameObject()));
        if (popup->GORewardableText->ActiveInHierarchy())
            rows.push_back(BoxOf("the bonus gems note", popup->GORewardableText.Get()));
        for (const auto& toggle : popup->buttonsPGB)
            if (toggle->GetGameObject()->ActiveInHierarchy()) rows.push_back(BoxOf("a booster", toggle->GetGameObject()));
        for (const auto& box : header) testing_support::ExpectInside(box, frame);
        for (const auto& box : rows) testing_support::ExpectInside(box, frame);
        testing_support::ExpectApart(rows);
    }

    static engine::Vec2 Position(const engine::GameObject* object) {
        return object->GetComponent<engine::ui::RectTransform>()->AnchoredPosition();
    }
    // The default of -1 tells a key that was never written from one stored as 0. A test expecting
    // 0 therefore proves that the popup wrote the disarmed state.
    static int Armed(PGBType type) { return engine::PrefsStore::Current().GetInt(StartGamePopup::ArmedKey(type), -1); }
    static std::vector<ColorBubbleType> StoredColours() {
        engine::PrefsStore& store = engine::PrefsStore::Current();
        std::vector<ColorBubbleType> out;
        // The list is stored as a count and one key per index. With no count the result is empty;
        // a missing colour comes back as -1 cast to the enum, so it shows up as a mismatch instead
        // of shortening the list.
        const int n = store.GetInt(BubbleFactory::kColorCountKey, 0);
        for (int i = 0; i < n; ++i) out.push_back(static_cast<ColorBubbleType>(store.GetInt(BubbleFactory::ColorKey(i), -1)));
        return out;
    }
    static int LitStars(const StartGamePopup* popup) {
        int lit = 0;
        // The comparison adds 1 for a lit star and 0 otherwise.
        for (const auto& star : popup->starImages) lit += star->Sprite() == "icon/star_full";
        return lit;
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& s : SoundPlayer::Played()) out.push_back(s.name);
        return out;
    }

    // One entry per filling, in order, so the size also tells how often the popup was filled.
    std::vector<int> filled;
    engine::NoticeToken token = 0;
};

// ---- Filling ----

TEST_F(StartGame, LevelOneOpenedForTheFirstTime) {
    StartGamePopup* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    // Opening alone fills the popup exactly once; a second filling would also shuffle the colours
    // again.
    EXPECT_EQ(filled, std::vector<int>{1});
    EXPECT_EQ(popup->levelText->GetText(), "Level 1");
    EXPECT_EQ(LitStars(popup), 0);
    EXPECT_FALSE(popup->scoreboard->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(popup->scoreboardVisible);
    // Nothing is unlocked on a fresh install, so the video button takes the place of both rows.
    EXPECT_FALSE(popup->boosterVisible);
    EXPECT_EQ(Position(popup->btnRewardableAd->GetGameObject()), (engine::Vec2{0, -320}));
    EXPECT_EQ(popup->objectiveText->GetText(), "Clear all Bubbles");
    EXPECT_FALSE(popup->GORewardableText->ActiveInHierarchy());
    EXPECT_EQ(popup->buttonText->GetText(), "Play");
}

TEST_F(StartGame, TheVideoButtonAndTheScoreboardMoveIntoTheRowsThatAreMissing) {
    struct Case {
        bool booster, played;
        engine::Vec2 video;
        engine::Vec2 scoreboard;
    };
    // The positions the template gives, which must survive when both rows are present. Without
    // boosters but with a scoreboard, the video button goes down to -720 and the board to -420;
    // without a scoreboard, the button moves up to -320 or -520 and the hidden board stays put.
    const engine::Vec2 templateVideo{0, -620}, templateBoard{0, -350};
    for (const Case& c : {Case{false, false, {0, -320}, templateBoard}, Case{true, false, {0, -520}, templateBoard},
                          Case{false, true, {0, -720}, {0, -420}}, Case{true, true, templateVideo, templateBoard}}) {
        SCOPED_TRACE(testing::Message() << "booster " << c.booster << ", played " << c.played);
        // Drops the unlock and score of the case before, which would otherwise still make the rows
        // appear.
        engine::PrefsStore::Current().DeleteAll();
        if (c.booster) PPBoosterData::setPGBUnlocked(PGBType::ChargeFill);
        // A best score alone counts as played.
        if (c.played) engine::PrefsStore::Current().SetInt(std::string(PPConstants::high_score) + "1", 1200);
        // The log count below must cover this case alone, as the loop opens the popup four times.
        rig.ClearLogs();
        StartGamePopup* popup = Open(1);
        ASSERT_NE(popup, nullptr);
        // The scoreboard is loaded once for a played level and not at all for an unplayed one, so
        // hiding it is not enough to pass.
        EXPECT_EQ(rig.CountLogs("Scoreboard: Load called"), c.played ? 1 : 0);
        EXPECT_EQ(popup->boosterVisible, c.booster);
        EXPECT_EQ(popup->scoreboardVisible, c.played);
        EXPECT_EQ(popup->scoreboard->GetGameObject()->ActiveInHierarchy(), c.played);
        EXPECT_EQ(Position(popup->btnRewardableAd->GetGameObject()), c.video);
        EXPECT_EQ(Position(popup->scoreboard->GetGameObject()), c.scoreboard);
        ExpectInsideTheFrameAndApart(popup);
    }
}

TEST_F(StartGame, StoredStarsLightThatManyStars) {
    // Pairs of stored and lit stars. The last two leave the valid range: 7 stored lights all
    // three, and -2 lights none.
    for (const auto& [stored, lit] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {-2, 0}}) {
        SCOPED_TRACE(testing::Message() << stored << " stored");
        PPLevelData::setLevelStars(4, stored);
        StartGamePopup* popup = Open(4);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(LitStars(popup), lit);
        // Together with the count above, this shows that the stars light from the first one on
        // without gaps: with 2 stored, indexes 0 and 1 are lit and 2 is not.
        for (int k = 0; k < lit; ++k) EXPECT_EQ(popup->starImages[static_cast<size_t>(k)]->Sprite(), "icon/star_full");
    }
}

TEST_F(StartGame, ShowsTheFirstGoalAndTheBonusGemsNoteOfTheRecord) {
    for (int level : {1, 2, 3, 4, 10}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        StartGamePopup* popup = Open(level);
        ASSERT_NE(popup, nullptr);
        // The expectations come from the level's record, not from fixed texts, so edits to the
        // chapter's content don't break the test.
        const auto record = ChapterAssetsManager::Instance()->getLevelInfo(level);
        const LevelGoal& goal = *record->Goals[0];
        EXPECT_EQ(popup->objectiveText->GetText(), goal.objectiveDescription());
        // The goal's enum value is the index into the sprite list, so that list has to keep the
        // order of LevelObjectiveType.
        EXPECT_EQ(popup->imageObjective->Sprite(),
                  popup->spritesObjectives[static_cast<size_t>(goal.GetLevelType())]);
        EXPECT_EQ(popup->GORewardableText->ActiveInHierarchy(), record->isRewardableLevel);
    }
}

TEST_F(StartGame, FillingTwiceStoresTwoShufflesAndTheSecondCounts) {
    StartGamePopup* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    const std::vector<ColorBubbleType> listed = ChapterAssetsManager::Instance()->getLevelInfo(1)->AvailableColors;

    constexpr uint64_t kSeed = 77;
    // Works out the two expected orders in advance. The generator is shared, so the second shuffle
    // continues from the state the first one left, but starts again from the listed order, not
    // from the first result.
    ListShuffle::Rng.Seed(kSeed);
    std::vector<ColorBubbleType> first = listed, second = listed;
    ListShuffle::Shuffle(first);
    ListShuffle::Shuffle(second);
    // With equal shuffles the test couldn't tell a second filling from one that stored nothing
    // new.
    ASSERT_NE(first, second) << "pick a seed whose two shuffles differ";

    // Seeding again replays the same draws. It has to happen after Open, whose own filling has
    // already used the generator, and it holds only while a filling draws nothing else before its
    // shuffle.
    ListShuffle::Rng.Seed(kSeed);
    popup->LoadLevelData(1);
    EXPECT_EQ(StoredColours(), first);
    popup->LoadLevelData(1);
    EXPECT_EQ(StoredColours(), second);
    // Each filling shuffles a copy: the record keeps its own order.
    EXPECT_EQ(ChapterAssetsManager::Instance()->getLevelInfo(1)->AvailableColors, listed);
    // One filling from Open and two from the direct calls.
    EXPECT_EQ(filled, (std::vector<int>{1, 1, 1}));
}

TEST_F(StartGame, FillingClearsBoostersArmedEarlierAndNotPlayed) {
    // Arms all three before the popup opens, as if left over from a level that was never started.
    // No booster is unlocked here, so locked ones must be cleared as well.
    for (PGBType type : kTypes) engine::PrefsStore::Current().SetInt(StartGamePopup::ArmedKey(type), 1);
    ASSERT_NE(Open(1), nullptr);
    for (PGBType type : kTypes) EXPECT_EQ(Armed(type), 0) << ToString(type);
}

TEST_F(StartGame, AVideoWatchedToItsEndCreditsTheRewardOnce) {
    struct Case {
        sdk::RewardedAnswer answer;
        bool closeMeanwhile;
        int credited;
    };
    const int reward = config.AdRewardGemsAmount;
    // With a reward of 0 the paying and the non-paying cases would look the same.
    ASSERT_GT(reward, 0);
    // A double completion must pay the reward once, not twice; a skipped video or one that fails
    // to load pays nothing.
    for (const Case& c : {Case{sdk::RewardedAnswer::Watch, false, reward}, Case{sdk::RewardedAnswer::Skip, false, 0},
                          Case{sdk::RewardedAnswer::LoadFailure, false, 0},
                          Case{sdk::RewardedAnswer::DoubleCompletion, false, reward},
                          Case{sdk::RewardedAnswer::Watch, true, reward}}) {
        SCOPED_TRACE(testing::Message() << "answer " << static_cast<int>(c.answer) << (c.closeMeanwhile ? ", closed" : ""));
        StartGamePopup* popup = Open(1);
        ASSERT_NE(popup, nullptr);
        // Gems add up over the cases, so each one compares with the amount just before its own
        // video.
        const int before = PPEconomyData::getGemsAmount();
        sdk::RewardedVideo::ScriptAnswers({c.answer});
        Tap(popup->btnRewardableAd.Get());
        // The reward does not need the popup: one closed while the video plays still pays.
        if (c.closeMeanwhile) popup->onCloseButtonPressed();
        // Waits out loading, the video and the late reward, plus half a second, so that a second
        // payment would already be in the balance when it is read.
        rig.StepSeconds(sdk::RewardedVideo::kLoadSeconds + sdk::RewardedVideo::kVideoSeconds +
                        sdk::RewardedVideo::kLateRewardSeconds + 0.5);
        EXPECT_EQ(PPEconomyData::getGemsAmount() - before, c.credited);
    }
}

// ---- The toggles ----

TEST_F(StartGame, ABoosterUnlocksOnceItsTeachingLevelIsBehindTheNextLevel) {
    // A booster shows once its teaching level lies below the next level, or while that level
    // itself is being taught. The lesson needs teaching, next and shown level to be equal.
    struct Case {
        int teaching, nextLevel, shown;
        bool visible, teaches;
        int stock;  // after the popup loaded; 1 was stocked
    };
    // With teaching and next level both 9, level 9 gives the lesson and sets the stock to 2, while
    // level 8 leaves the booster locked. Once the next level is 10, level 9 shows the toggle
    // without a lesson and the stock stays 1.
    for (const Case& c : {Case{8, 9, 9, true, false, 1}, Case{9, 9, 9, true, true, 2}, Case{9, 9, 8, false, false, 1},
                          Case{9, 10, 9, true, false, 1}}) {
        SCOPED_TRACE(testing::Message() << "teaching " << c.teaching << ", next " << c.nextLevel << ", shown "
                                        << c.shown);
        engine::PrefsStore::Current().DeleteAll();
        config.tutorialPGBSuperSwap = c.teaching;
        PPBoosterData::setPGBCount(PGBType::SuperSwap, 1);
        // Stored before Open, which would otherwise raise it only as far as the level shown.
        PPLevelData::setNextLevel(c.nextLevel);
        StartGamePopup* popup = Open(c.shown);
        ASSERT_NE(popup, nullptr);
        const ButtonPGB* toggle = popup->buttonsPGB[1].Get();
        EXPECT_EQ(toggle->GetGameObject()->ActiveInHierarchy(), c.visible);
        EXPECT_EQ(PPBoosterData::isPGBUnlocked(PGBType::SuperSwap), c.visible);
        EXPECT_EQ(popup->isPGBTutorialPlaying(), c.teaches);
        EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::SuperSwap), c.stock);
        if (c.visible) {
            EXPECT_EQ(toggle->txtPGBStatus->GetText(), std::to_string(c.stock));
        }
    }
}

TEST_F(StartGame, EachBoosterIsTaughtOnItsOwnLevelWithExactlyTwoUntilItsToggleIsPressed) {
    // Fixture levels for all three lessons; the shipped ones lie beyond chapter 1 for two of them.
    config.tutorialPGBExtraBubbles = 3;
    // Three consecutive levels, so that each lesson finds exactly the boosters of the earlier ones
    // unlocked.
    config.tutorialPGBSuperSwap = 4;
    config.tutorialPGBChargeFill = 5;
    for (size_t i = 0; i < kTypes.size(); ++i) {
        const PGBType type = kTypes[i];
        const int level = ButtonPGB::TeachingLevel(config, type);
        SCOPED_TRACE(testing::Message() << ToString(type) << " on level " << level);
        // Clears the unlocks and stock of the previous lesson, so that the toggles seen below come
        // from this opening.
        engine::PrefsStore::Current().DeleteAll();
        PPBoosterData::setPGBCount(type, 7);  // earned before: replaced, not added to
        PPLevelData::setNextLevel(level);
        StartGamePopup* popup = Open(level);
        ASSERT_NE(popup, nullptr);
        ButtonPGB* toggle = popup->buttonsPGB[i].Get();
        EXPECT_TRUE(toggle->GetGameObject()->ActiveInHierarchy());
        EXPECT_TRUE(PPBoosterData::isPGBUnlocked(type));
        EXPECT_EQ(PPBoosterData::getPGBCount(type), 2);
        EXPECT_EQ(toggle->txtPGBStatus->GetText(), "2");
        EXPECT_TRUE(popup->boosterVisible);
        EXPECT_TRUE(popup->isPGBTutorialPlaying());
        EXPECT_EQ(popup->tutorialManager->CurrentKind(), TutorialManager::Kind::PreGame);
        EXPECT_EQ(popup->tutorialManager->PGBTutorialType(), type);
        // The lessons before this one are behind the next level, so their boosters are unlocked.
        for (size_t j = 0; j < kTypes.size(); ++j)
            if (j != i) {
                // On level 4, for example, the ExtraBubbles toggle (taught on 3) shows, and
                // ChargeFill (taught on 5) stays hidden.
                EXPECT_EQ(popup->buttonsPGB[j]->GetGameObject()->ActiveInHierarchy(), j < i) << j;
            }

        Tap(toggle);
        EXPECT_FALSE(popup->isPGBTutorialPlaying());
        EXPECT_FALSE(toggle->tutorialPlaying);
        // The press that ends the lesson also counts as a normal one: the booster is switched on,
        // not merely acknowledged.
        EXPECT_TRUE(toggle->isActive);
        // Only the first toggle of the lesson reports it.
        Tap(toggle);
        EXPECT_FALSE(popup->isPGBTutorialPlaying());
        EXPECT_FALSE(toggle->isActive);
    }
}

TEST_F(StartGame, TwoPressesSwitchABoosterOnAndOffWithoutSpendingIt) {
    PPBoosterData::setPGBUnlocked(PGBType::ChargeFill);
    PPBoosterData::setPGBCount(PGBType::ChargeFill, 3);
    StartGamePopup* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    ButtonPGB* toggle = popup->buttonsPGB[2].Get();
    const engine::GameObject* status = toggle->imgPGBStatus->GetGameObject();
    EXPECT_EQ(toggle->txtPGBStatus->GetText(), "3");

    Tap(toggle);
    EXPECT_TRUE(toggle->isActive);
    // The status badge grows while the booster is on and must return to exactly 1 when it goes
    // off.
    EXPECT_EQ(status->LocalScale(), (engine::Vec3{1.4f, 1.4f, 0}));
    EXPECT_EQ(toggle->imgPGBStatus->Sprite(), toggle->refSpritePGBEnabled);
    Tap(toggle);
    EXPECT_FALSE(toggle->isActive);
    EXPECT_EQ(status->LocalScale(), (engine::Vec3{1, 1, 0}));
    EXPECT_EQ(toggle->imgPGBStatus->Sprite(), toggle->refSpritePGBDisabled);

    std::vector<std::string> toggleSounds;
    // Keeps the sounds whose name starts with "Power", since opening the popup and tapping may
    // play others. The names must match the sound names letter for letter, spelling included.
    for (const std::string& s : Sounds())
        if (s.rfind("Power", 0) == 0) toggleSounds.push_back(s);
    EXPECT_EQ(toggleSounds, (std::vector<std::string>{"PowerActivate", "PowerDiactivate"}));
    // Toggling is a choice held by the popup; the stock goes down when Play starts the level.
    EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::ChargeFill), 3);
}

TEST_F(StartGame, AnEmptyStockShowsPlusAndLeadsToTheShop) {
    // Unlocked but never stocked, so the count is 0 and the toggle is visible.
    PPBoosterData::setPGBUnlocked(PGBType::SuperSwap);
    StartGamePopup* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    ButtonPGB* toggle = popup->buttonsPGB[1].Get();
    EXPECT_EQ(toggle->txtPGBStatus->GetText(), "+");
    Tap(toggle);
    // The press goes to the shop instead of switching on a booster the player doesn't have.
    EXPECT_FALSE(toggle->isActive);
    ASSERT_NE(TopPopupAs<BuyBoostersPopup>(), nullptr);
    EXPECT_EQ(TopPopupAs<BuyBoostersPopup>()->offer().name, "Super Swap");
}

TEST_F(StartGame, OnATimerLevelTheExtraBubblesToggleIsGreyAndIgnoresPresses) {
    // All three are unlocked and stocked, so the grey toggle can't be put down to a locked or
    // empty booster.
    for (PGBType type : kTypes) {
        PPBoosterData::setPGBUnlocked(type);
        PPBoosterData::setPGBCount(type, 3);
    }
    StartGamePopup* popup = Open(2);  // a timer level
    ASSERT_NE(popup, nullptr);
    ButtonPGB* extra = popup->buttonsPGB[0].Get();
    EXPECT_EQ(extra->GetGameObject()->Find(ButtonPGB::kIconChild)->GetComponent<engine::ui::Image>()->Sprite(),
              extra->grayExtraBubbleIcon);
    EXPECT_EQ(extra->GetGameObject()->Find(ButtonPGB::kSelectionChild)->GetComponent<engine::ui::Image>()->Sprite(),
              extra->grayAmountIcon);
    Tap(extra);
    EXPECT_FALSE(extra->isActive);
    // The other two still work there.
    ButtonPGB* swap = popup->buttonsPGB[1].Get();
    EXPECT_TRUE(swap->button->Interactable);
    Tap(swap);
    EXPECT_TRUE(swap->isActive);
}

// ---- Play ----

TEST_F(StartGame, PlayArmsTheChosenBoostersSpendsOneOfEachAndStartsTheLevel) {
    // Three different stocks, so that spending from the wrong booster shows up in the counts.
    const std::array<int, 3> stocks{3, 5, 2};
    for (size_t i = 0; i < kTypes.size(); ++i) {
        PPBoosterData::setPGBUnlocked(kTypes[i]);
        PPBoosterData::setPGBCount(kTypes[i], stocks[i]);
    }
    // Set to true beforehand, so the check below sees Play clear it.
    PPLevelData::isNextLevelCall = true;
    StartGamePopup* popup = Open(3);
    ASSERT_NE(popup, nullptr);
    Tap(popup->buttonsPGB[0].Get());
    Tap(popup->buttonsPGB[2].Get());
    // A quick tap, because the stored values are to be read while the popup's scene is still
    // there.
    QuickTap(popup->playButton.Get());

    EXPECT_EQ(Armed(PGBType::ExtraBubbles), 1);
    EXPECT_EQ(Armed(PGBType::SuperSwap), 0);
    EXPECT_EQ(Armed(PGBType::ChargeFill), 1);
    // ExtraBubbles goes from 3 to 2 and ChargeFill from 2 to 1; SuperSwap was not chosen and keeps
    // its 5.
    EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::ExtraBubbles), 2);
    EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::SuperSwap), 5);
    EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::ChargeFill), 1);
    EXPECT_EQ(PPLevelData::getLastPlayedLevel(), 3);
    EXPECT_FALSE(PPLevelData::isNextLevelCall);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Info, "Analytics: vx_level_started level=3"));
    UntilSceneSettles();
    EXPECT_EQ(Scene(), StartGamePopup::kLevelScene);
}

TEST_F(StartGame, PlayPressedAgainDuringTheSceneChangeSpendsNothingMore) {
    PPBoosterData::setPGBUnlocked(PGBType::SuperSwap);
    PPBoosterData::setPGBCount(PGBType::SuperSwap, 3);
    StartGamePopup* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    popup->sceneChange->Duration = 4;  // a slow fade leaves room for more presses
    Tap(popup->buttonsPGB[1].Get());
    Tap(popup->playButton.Get());
    Tap(popup->playButton.Get());
    Tap(popup->playButton.Get());
    // One of the 3 is spent by the first press; the two presses during the fade neither spend nor
    // report a start again.
    EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::SuperSwap), 2);
    EXPECT_EQ(rig.CountLogs("Analytics: vx_level_started"), 1);
}

TEST_F(StartGame, PlayRefusedByASceneChangeAlreadyOnItsWaySpendsNothing) {
    PPBoosterData::setPGBUnlocked(PGBType::SuperSwap);
    PPBoosterData::setPGBCount(PGBType::SuperSwap, 3);
    // Values that a started level would overwrite, so an unchanged 7 and true prove that the
    // refused press stored nothing.
    PPLevelData::setLastPlayedLevel(7);
    PPLevelData::isNextLevelCall = true;
    StartGamePopup* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    Tap(popup->buttonsPGB[1].Get());
    // Starts a four-second change first, so the one Play asks for is refused.
    ASSERT_TRUE(Transition::LoadLevel(LevelScreen::kSceneName, 4.0f, {}, engine::Color::Black()));
    // The press answers after its press animation, when the other change has already started
    // (and its overlay takes every later touch).
    popup->OnPlayButtonPressed();
    // Arming, spending, the last played level and the start report all depend on the scene change
    // being accepted. A refused press must leave the popup open as well.
    EXPECT_EQ(Armed(PGBType::SuperSwap), 0);
    EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::SuperSwap), 3);
    EXPECT_EQ(PPLevelData::getLastPlayedLevel(), 7);
    EXPECT_TRUE(PPLevelData::isNextLevelCall);
    EXPECT_EQ(rig.CountLogs("Analytics: vx_level_started"), 0);
    EXPECT_FALSE(popup->closing());
}

TEST_F(StartGame, PlayWithNoLivesOpensBuyLivesAndStoresNothing) {
    // The lives check comes before the role matters: even Next, whose Play loads no scene from
    // here, has to stop at it.
    for (Role role : {Role::Start, Role::Retry, Role::Next}) {
        SCOPED_TRACE(testing::Message() << "role " << static_cast<int>(role));
        engine::PrefsStore::Current().DeleteAll();
        PPBoosterData::setPGBUnlocked(PGBType::ExtraBubbles);
        PPBoosterData::setPGBCount(PGBType::ExtraBubbles, 4);
        PPLevelData::setLastPlayedLevel(7);
        StartGamePopup* popup = OpenInRole(1, role);
        ASSERT_NE(popup, nullptr);
        Tap(popup->buttonsPGB[0].Get());
        // Lives run out after the popup is open and the booster chosen, so it is the press on Play
        // that meets the empty count.
        PPLivesData::setLivesCount(0);
        Tap(popup->playButton.Get());

        EXPECT_NE(TopPopupAs<BuyLivesPopup>(), nullptr);
        EXPECT_EQ(Armed(PGBType::ExtraBubbles), 0);
        EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::ExtraBubbles), 4);
        EXPECT_EQ(PPLevelData::getLastPlayedLevel(), 7);
        // Gives a scene change started by mistake time to show itself before the scene and the
        // popup are checked.
        rig.StepSeconds(1.5);
        EXPECT_EQ(Scene(), LevelScreen::kSceneName);
        EXPECT_EQ(StartPopup(), popup);
        EXPECT_FALSE(popup->closing());
    }
}

// ---- Roles ----

TEST_F(StartGame, EachRoleLabelsPlayAndLeadsPlayAndCloseWhereItShould) {
    enum class After { LevelScene, Map, ClosedInPlace };
    struct Case {
        Role role;
        const char* label;
        After play, close;
    };
    // Start and Retry go on to the level scene, while Next just closes and leaves the map
    // standing. Closing stays in place for Start alone; the other two load the map.
    for (const Case& c : {Case{Role::Start, "Play", After::LevelScene, After::ClosedInPlace},
                          Case{Role::Retry, "Retry", After::LevelScene, After::Map},
                          Case{Role::Next, "Play", After::ClosedInPlace, After::Map}}) {
        for (bool pressPlay : {true, false}) {
            SCOPED_TRACE(testing::Message() << "role " << static_cast<int>(c.role) << (pressPlay ? ", Play" : ", close"));
            StartGamePopup* popup = OpenInRole(2, c.role);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->popupType, c.role);
            EXPECT_EQ(popup->buttonText->GetText(), c.label);
            int closes = 0;
            popup->OnClose.Add([&closes] { ++closes; });
            // The map's scene has the same name before and after a reload, so Scene() can't tell
            // the two apart. This reference turns false when the old screen is destroyed, which
            // separates a map loaded anew from one that stayed.
            const engine::Ref<LevelScreen> before(map);

            Tap(pressPlay ? popup->playButton.Get() : popup->GetGameObject()->Find("Frame/CloseButton"));
            UntilSceneSettles();
            switch (pressPlay ? c.play : c.close) {
            case After::LevelScene: EXPECT_EQ(Scene(), StartGamePopup::kLevelScene); break;
            case After::Map:
                EXPECT_EQ(Scene(), LevelScreen::kSceneName);
                EXPECT_FALSE(before) << "the map was not loaded anew";
                break;
            case After::ClosedInPlace:
                EXPECT_EQ(closes, 1);
                EXPECT_TRUE(before) << "the scene changed";
                EXPECT_EQ(StartPopup(), nullptr);
                break;
            }
            // Play records level 2 in all three roles, even in Next where no scene loads; close
            // leaves it alone.
            EXPECT_EQ(PPLevelData::getLastPlayedLevel() == 2, pressPlay);
            // Wiped after each pass, because the close pass follows the Play pass and would
            // otherwise still read the 2 stored by it.
            engine::PrefsStore::Current().DeleteAll();
        }
    }
}

}  // namespace
