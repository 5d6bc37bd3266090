// Scoring: the combo multiplier over turns, what a burst is worth by its cause, drops, praise
// and the chef's reaction.

#include <gtest/gtest.h>

#include "engine/core/Templates.h"
#include "game/board/BlockerBubble.h"
#include "game/board/FxPool.h"
#include "game/board/ObjectPool.h"
#include "game/play/ChargedShot.h"
#include "game/play/IGBHook.h"
#include "game/play/ScoreText.h"
#include "tests/game/board/TurnFixture.h"

namespace {

using namespace Vorrendal;
using turn_tests::TurnFixture;

// Checks scoring at two levels. Some tests fire real shots through the resolver and compare the
// score before and after each turn; others drive a ScoreManager or the resolver's score methods
// directly, with hand-made bubbles and preset scores. In both, the multiplier moves when a new
// turn starts and depends on what earlier turns scored, so the order of turns matters.
class TurnScore : public TurnFixture {};

// Three separate pairs along the top row, each with a free cell beside it.
constexpr const char* kThreePairs = R"(
R R . G G . B B . Y Y
 . . . . . . . . . Y
)";

TEST_F(TurnScore, ThreeMatchingTurnsInARowScoreTimesOneTwoAndThree) {
    Build(kThreePairs);
    const struct {
        ColorBubbleType colour;
        int hitColumn, toColumn;
    } shots[] = {{ColorBubbleType::Red, 1, 2}, {ColorBubbleType::Green, 4, 5}, {ColorBubbleType::Blue, 7, 8}};
    int before = 0;
    int multiplier = 1;
    for (const auto& s : shots) {
        SCOPED_TRACE(multiplier);
        Fire(s.colour, 0, s.hitColumn, 0, s.toColumn);
        // Read before any frame runs, because the multiplier is settled when the shot is fired and
        // not when its bubbles pop.
        EXPECT_EQ(logic->scoreManager->currentMultiplier, multiplier);
        Quiet();
        // Each turn pops the pair and the shot, so the gains are 30, 60 and 90.
        EXPECT_EQ(logic->gameState->Score - before, 3 * config.DefaultBubbleScore * multiplier);
        before = logic->gameState->Score;
        ++multiplier;
    }
}

TEST_F(TurnScore, ATurnThatScoresNothingSendsTheMultiplierBackToOneAtTheNextShot) {
    Build(kThreePairs);
    Fire(ColorBubbleType::Red, 0, 1, 0, 2);
    Quiet();
    Fire(ColorBubbleType::Purple, 1, 9, 2, 9);  // matches nothing
    // Still 2 here: this shot's multiplier reflects the match before it. That it scores nothing
    // can only show at the next shot, which is back at 1.
    EXPECT_EQ(logic->scoreManager->currentMultiplier, 2);
    Quiet();
    const int before = logic->gameState->Score;
    Fire(ColorBubbleType::Green, 0, 4, 0, 5);
    EXPECT_EQ(logic->scoreManager->currentMultiplier, 1);
    Quiet();
    EXPECT_EQ(logic->gameState->Score - before, 3 * config.DefaultBubbleScore);
}

// What a scripted turn reports to the ScoreManager after it starts; a blank turn reports nothing
// at all.
enum class TurnKind { Match, Blank, DropOnly, BoosterOnly, ChargedOnly };

// The combo step alone, over a scripted series of turns.
TEST_F(TurnScore, TheMultiplierGrowsAfterMatchesResetsAfterBlanksAndHoldsOtherwise) {
    const struct {
        const char* name;
        std::vector<TurnKind> turns;
        std::vector<int> multipliers;  // at each shot
    } cases[] = {
        {"matches climb", {TurnKind::Match, TurnKind::Match, TurnKind::Match}, {1, 2, 3}},
        {"a blank resets at the next shot", {TurnKind::Match, TurnKind::Blank, TurnKind::Match}, {1, 2, 1}},
        {"two blanks stay at one", {TurnKind::Blank, TurnKind::Blank, TurnKind::Match}, {1, 1, 1}},
        {"drops only hold", {TurnKind::Match, TurnKind::DropOnly, TurnKind::Match}, {1, 2, 2}},
        {"a booster only holds", {TurnKind::Match, TurnKind::BoosterOnly, TurnKind::Match}, {1, 2, 2}},
        {"a charged shot only holds", {TurnKind::Match, TurnKind::ChargedOnly, TurnKind::Match}, {1, 2, 2}},
    };
    engine::GameObject* object = rig.World().CreateObject("Bubbles");
    // A bubble that is not a ColorBubble, so a burst holding only this one contains no colour
    // bubble.
    auto* plain = object->AddComponent<Bubble>();
    auto* colour = rig.World().CreateObject("Colour")->AddComponent<ColorBubble>();
    auto* booster = rig.World().CreateObject("Booster")->AddComponent<IGBHook>();
    engine::GameObject* chargedObject = rig.World().CreateObject("Charged");
    chargedObject->AddComponent<ChargedShot>();
    // The cause of a burst is passed as a Bubble, so the ChargedShot has to sit on the same object
    // for it to count as a charged shot. The booster below is paired with its IGBHook in the same
    // way.
    auto* charged = chargedObject->AddComponent<Bubble>();
    auto* boosterBubble = booster->GetGameObject()->AddComponent<Bubble>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each series, so no multiplier or turn state carries over from the one
        // before.
        ScoreManager scores(config);
        std::vector<int> got;
        for (TurnKind kind : c.turns) {
            scores.startnewTurn();
            // Taken right after the turn starts, so each entry shows the effect of the turns
            // before it. Match, Blank, Match gives 1, 2, 1: the match raises the second entry and
            // the blank resets the third.
            got.push_back(scores.currentMultiplier);
            switch (kind) {
            case TurnKind::Match: scores.setBubblesBurstScore(std::vector<Bubble*>{colour, plain}, colour); break;
            case TurnKind::Blank: break;
            case TurnKind::DropOnly: scores.setBubbleDroppedScore(colour); break;
            case TurnKind::BoosterOnly: scores.setBubblesBurstScore(std::vector<Bubble*>{plain}, boosterBubble); break;
            case TurnKind::ChargedOnly: scores.setBubblesBurstScore(std::vector<Bubble*>{plain}, charged); break;
            }
        }
        EXPECT_EQ(got, c.multipliers);
    }
}

TEST_F(TurnScore, ABurstIsWorthWhatItsCauseSays) {
    engine::GameObject* boosterObject = rig.World().CreateObject("Booster");
    boosterObject->AddComponent<IGBHook>();
    auto* booster = boosterObject->AddComponent<Bubble>();
    engine::GameObject* chargedObject = rig.World().CreateObject("Charged");
    chargedObject->AddComponent<ChargedShot>();
    auto* charged = chargedObject->AddComponent<Bubble>();
    auto* shot = rig.World().CreateObject("Shot")->AddComponent<ColorBubble>();
    auto* iron = rig.World().CreateObject("Iron")->AddComponent<BlockerBubble>();
    const struct {
        const char* name;
        Bubble* exploder;
        int points;
        bool popSoundOn;
    } cases[] = {
        {"a booster", booster, 500, false},
        {"the charged shot", charged, 250, false},
        {"a match", shot, 10 * 3, true},
        {"no cause", nullptr, 10 * 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreManager scores(config);
        // A multiplier above 1 separates the two kinds of worth: a match gives 10 * 3 = 30, while
        // a booster's 500 and a charged shot's 250 stay flat.
        scores.currentMultiplier = 3;
        // The target is new in each case, so its pop-sound flag can't be left over from an earlier
        // one.
        auto* target = rig.World().CreateObject("Target")->AddComponent<ColorBubble>();
        scores.setBubblesBurstScore(std::vector<Bubble*>{target, iron}, c.exploder);
        EXPECT_EQ(target->score, c.points);
        // In a burst the iron is worth the same as a colour bubble; only the drops checked at the
        // end tell them apart, 50 against 100.
        EXPECT_EQ(iron->score, c.points);
        EXPECT_EQ(target->playColorBubbleSFX, c.popSoundOn);
        EXPECT_FALSE(scores.isNewTurnStarted);
    }
    ScoreManager scores(config);
    scores.setBubbleDroppedScore(shot);
    scores.setBubbleDroppedScore(iron);
    EXPECT_EQ(shot->score, config.ScoreDroppedBubble);
    EXPECT_EQ(iron->score, config.ScoreDroppedSpecialBubble);
}

TEST_F(TurnScore, PraiseNeedsAGainAboveEachThreshold) {
    Build(kThreePairs);
    FxPool* fx = board.fxPool;
    // The thresholds are exclusive: 2000 shows nothing and 2001 the first praise, 3000 still the
    // first and 3001 the second.
    const struct {
        int gain;
        ObjectPool* shown;  // nullptr: no praise
    } cases[] = {
        {2000, nullptr},
        {2001, fx->Gratification1.Get()},
        {3000, fx->Gratification1.Get()},
        {3001, fx->Gratification2.Get()},
        {4001, fx->Gratification3.Get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gain);
        ASSERT_TRUE(!c.shown || c.shown->Prefab) << "the praise pools need templates";
        SoundPlayer::ClearPlayed();
        // Brings the pools back to their starting state, so labels handed out in an earlier case
        // don't disturb the idle counts.
        for (ObjectPool* pool : {fx->Gratification1.Get(), fx->Gratification2.Get(), fx->Gratification3.Get()})
            pool->Reset();
        const int idle1 = fx->Gratification1->IdleCount();
        const int idle2 = fx->Gratification2->IdleCount();
        const int idle3 = fx->Gratification3->IdleCount();
        // Starting from 100 shows that the gain counts and not the total: a gain of 2000 makes a
        // score of 2100, yet earns no praise.
        logic->lastScore = 100;
        logic->gameState->Score = 100 + c.gain;
        logic->showGratificationText();
        // A pool's idle count falls by one for each label handed out. The sum must be 1 even for a
        // gain of 4001, which is above all the thresholds but gets a single label.
        const int taken = (idle1 - fx->Gratification1->IdleCount()) + (idle2 - fx->Gratification2->IdleCount()) +
                          (idle3 - fx->Gratification3->IdleCount());
        EXPECT_EQ(taken, c.shown ? 1 : 0);
        EXPECT_EQ(SoundPlayer::Played().size(), c.shown ? 2u : 0u) << "a cheer and a match voice";
    }
}

TEST_F(TurnScore, TheChefCheersOnlyWhenTheTurnScored) {
    Build(kThreePairs);
    Fire(ColorBubbleType::Purple, 1, 9, 2, 9);
    Quiet();
    Fire(ColorBubbleType::Red, 0, 1, 0, 2);
    Quiet();
    // Comparing the whole list fixes both order and number: one reaction per turn, the blank's
    // first.
    EXPECT_EQ(chef->played, (std::vector<std::string>{chef->badShot, chef->goodShot}));
}

TEST_F(TurnScore, ShowScoreAddsThePointsAndShowsALabelForItsTime) {
    Build(kThreePairs);
    engine::GameObject* poolObject = rig.World().CreateObject("ScoreTextPool");
    auto* pool = poolObject->AddComponent<ObjectPool>();
    pool->Prefab = engine::Templates::Load(ScoreText::kTemplatePath);
    // The template and the size are set before Initialize, which fills the pool from them.
    pool->InitialSize = 2;
    pool->Initialize();
    logic->scoreTextPool = pool;
    const struct {
        const char* name;
        int score;
        bool fall, showscore;
        float delay;
        // Durations round up to whole frames: 0.82 * 60 = 49.2 gives 50, and 1.14 * 60 = 68.4
        // gives 69.
        int labelFrames;  // 0: no label
    } cases[] = {
        {"a pop", 10, false, true, 0, 50},          // 0.82 s
        {"a fall", 50, true, true, 0.28f, 69},      // 0.28 + 0.86 s
        {"a fall without label", 50, true, false, 0, 0},
        {"nothing to show", 0, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bubble* bubble = level().GetTile(0, 0);
        bubble->score = c.score;
        const int before = logic->gameState->Score;
        const int idle = pool->IdleCount();
        logic->ShowScore(bubble, c.fall, c.showscore, c.delay);
        // The points count at once, even when the label is delayed or not shown.
        EXPECT_EQ(logic->gameState->Score, before + c.score);
        EXPECT_EQ(widget->shownScores.back(), logic->gameState->Score) << "the bar is told every time";
        EXPECT_EQ(pool->IdleCount(), c.labelFrames ? idle - 1 : idle);
        if (!c.labelFrames) continue;
        // Stops one frame short of the label's time, so the next two checks pin its return to the
        // exact frame: still out after 49 frames, back after 50.
        rig.Step(c.labelFrames - 1);
        EXPECT_EQ(pool->IdleCount(), idle - 1);
        rig.Step();
        EXPECT_EQ(pool->IdleCount(), idle) << "the label went back after its time";
    }
}

}  // namespace
