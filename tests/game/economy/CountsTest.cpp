// Gems, lives and scores near the top of the stored type: every add and multiply stops at the
// limit instead of wrapping (the sanitizer build aborts on a wrap), and a negative amount to add
// or spend is refused.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/board/Bubble.h"
#include "game/board/GameLogic.h"
#include "game/board/GameState.h"
#include "game/board/ScoreManager.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLivesData.h"
#include "game/economy/CurrencySystem.h"
#include "game/economy/LivesSystem.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/GameConfiguration.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::TestRig;

namespace {

// Doubles as the largest balance and the largest amount, so adding almost anything to it would
// wrap without a limit.
constexpr int kMax = std::numeric_limits<int>::max();

// The steps are stored as functions because the table is built before any rig exists; they run
// later, inside the loop, against that case's own store.
struct CountCase {
    const char* what;
    std::function<void()> act;
    std::function<int()> read;
    int expected;
    // Null means that the amount is accepted, and then neither the log nor the notices are
    // checked.
    const char* warning = nullptr;  // the refusal's line, when refused
};

}  // namespace

TEST(Counts, GemsAndLivesStopAtTheTopAndNegativeAmountsAreRefused) {
    CurrencySystem& wallet = ConfigurationHelper::SharedWallet();
    const auto gems = [] { return PPEconomyData::getGemsAmount(); };
    const auto lives = [] { return PPLivesData::getLivesCount(); };
    const CountCase cases[] = {
        {"a reward near the top", [&] { PPEconomyData::setGemsAmount(kMax - 5); wallet.addGems(10); }, gems, kMax},
        {"the largest reward on the largest balance", [&] { PPEconomyData::setGemsAmount(kMax); wallet.addGems(kMax); },
         gems, kMax},
        {"a video reward near the top",
         [&] {
             // There is room for one more gem here, so a larger reward has to be cut at the top.
             PPEconomyData::setGemsAmount(kMax - 1);
             ConfigurationHelper::Instance()->creditAdReward();
         },
         gems, kMax},
        {"the largest spend", [&] { PPEconomyData::setGemsAmount(5); wallet.spendGems(kMax); }, gems, 0},
        {"a negative reward", [&] { PPEconomyData::setGemsAmount(100); wallet.addGems(-50); }, gems, 100,
         "refused to add -50 gems"},
        {"the most negative reward", [&] { PPEconomyData::setGemsAmount(100); wallet.addGems(std::numeric_limits<int>::min()); },
         gems, 100, "refused to add"},
        {"a negative spend", [&] { PPEconomyData::setGemsAmount(100); wallet.spendGems(-50); }, gems, 100,
         "refused to spend -50 gems"},
        {"a video life on the most lives", [&] { PPLivesData::setLivesCount(kMax); LivesSystem::Shared().RefillRewardedAd(); },
         lives, kMax},
        {"a life on the most lives",
         [&] {
             // AddLife brings a count above the maximum down to the configured 5, whereas the
             // video refill in the case before leaves it at the top of the type.
             PPLivesData::setLivesCount(kMax);
             LivesSystem::Shared().AddLife(GameConfiguration::Shipped());
         },
         lives, 5},
        {"a life lost from the fewest lives",
         [&] {
             // Subtracting one from the smallest int would wrap to a huge positive count; the
             // result must be 0 instead.
             PPLivesData::setLivesCount(std::numeric_limits<int>::min());
             LivesSystem::Shared().RemoveLife(GameConfiguration::Shipped());
         },
         lives, 0},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case keeps the balance of one from leaking into the next.
        TestRig rig;
        int notices = 0;
        // Listens to the wallet's own notice. The balance set up inside the case goes through
        // PPEconomyData and does not raise it, so a refused amount must leave the counter at 0.
        const auto token = wallet.onGemsAmountUpdated.Add([&] { ++notices; });
        c.act();
        EXPECT_EQ(c.read(), c.expected);
        if (c.warning) {
            EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, c.warning), 1);
            EXPECT_EQ(notices, 0) << "a refused amount changes nothing";
        }
        // The wallet is shared between cases, and the listener refers to a counter that dies with
        // this pass of the loop.
        wallet.onGemsAmountUpdated.Remove(token);
    }
}

TEST(Counts, ScoresStopAtTheTop) {
    TestRig rig;
    GameConfiguration config;
    // Half the range times a multiplier of 3 is 3221225469, well past the top of 2147483647, so
    // the product must be cut.
    config.DefaultBubbleScore = kMax / 2;
    ScoreManager scores(config);
    // A long combo multiplies the match score past the range.
    scores.currentMultiplier = 3;
    EXPECT_EQ(scores.comboScore(), kMax);
    scores.currentMultiplier = kMax;
    // The flag makes the new turn raise the multiplier by itself, which would wrap when it already
    // stands at the top.
    scores.increaseMultiplierNextTurn = true;
    scores.startnewTurn();
    EXPECT_EQ(scores.currentMultiplier, kMax);
    EXPECT_EQ(scores.comboScore(), kMax);

    // The level's score takes every bubble's points and stops at the top.
    GameLogic* logic = rig.World().CreateObject("Logic")->AddComponent<GameLogic>();
    // The score is summed in the game state, so one is put in place before the first ShowScore.
    logic->gameState = std::make_unique<GameState>(nullptr);
    Bubble* bubble = rig.World().CreateObject("Bubble")->AddComponent<Bubble>();
    // The first bubble fits exactly and leaves one point of room; the second would double the sum
    // and is cut at the top.
    bubble->score = kMax - 1;
    logic->ShowScore(bubble, false, false, 0);
    EXPECT_EQ(logic->gameState->Score, kMax - 1);
    logic->ShowScore(bubble, false, false, 0);
    EXPECT_EQ(logic->gameState->Score, kMax);
}
