/*
 * Checks how the game's settings record is loaded, replaced and repaired, and how the economy and
 * small helper functions behave on top of it. GameConfiguration parses JSON from the resources
 * folder in use, falls back to built-in values for a whole file or a single field, and reports
 * what it replaced. ConfigurationHelper hands that record to the wallet and the lives code, whose
 * stored amounts are read back through the prefs classes. A TestRig supplies the world, the frame
 * steps and the captured log, and a ContentFolder swaps the resources folder for as long as it
 * lives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/json/FieldSerializer.h"
#include "engine/storage/PrefsStore.h"
#include "game/data/PPLivesData.h"
#include "game/economy/CheckForFreeLives.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/Helper.h"
#include "game/frame/SoundPlayer.h"
#include "engine/platform/Clipboard.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::ContentFolder;
using testing_support::TestRig;

// The five are the values other than zero: multiplier 1 and the scores 50, 100, 500 and 250. The
// bubble score and the lives stay at 0 until a file or the built-in values fill them, so a bare
// record is not the same as BuiltIn().
TEST(GameConfiguration, AFreshRecordHasOnlyTheFiveDefaults) {
    const GameConfiguration fresh;
    EXPECT_EQ(fresh.DefaultBubbleScore, 0);  // a match scores nothing before the designers' values
    EXPECT_EQ(fresh.DefaultBubbleMultiplier, 1);
    EXPECT_EQ(fresh.ScoreDroppedBubble, 50);
    EXPECT_EQ(fresh.ScoreDroppedSpecialBubble, 100);
    EXPECT_EQ(fresh.ScoreIGBBubble, 500);
    EXPECT_EQ(fresh.ScoreChargedShotBubble, 250);
    EXPECT_EQ(fresh.MaxLives, 0);
    EXPECT_TRUE(fresh.IapItems.empty());
}

TEST(GameConfiguration, TheShippedFileLoadsWithoutProblems) {
    TestRig rig;
    const GameConfiguration& c = GameConfiguration::Shipped();
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(c.DefaultBubbleScore, 10);
    EXPECT_EQ(c.ScoreDroppedBubble, 50);
    EXPECT_EQ(c.MaxLives, 5);
    EXPECT_EQ(c.TimeToNextLife, 1800);
    EXPECT_EQ(c.ContinueGameCost, 60);
    ASSERT_EQ(c.IapItems.size(), 5u);
    // The products are checked by position, so reordering the list in the file fails here even
    // when its contents are the same.
    EXPECT_EQ(c.IapItems[3].productID, "special_pack");
    EXPECT_TRUE(c.IapItems[3].isSpecialPack);
    EXPECT_EQ(c.IapItems[3].hookBoosterAmount, 2);
    EXPECT_EQ(c.IapItems[4].productID, "qarnpiggybank01");
    EXPECT_TRUE(c.IapItems[4].isPiggyPack);

    const std::vector<int> tutorials = {
        c.tutorialShootLevel, c.tutorialSwapBubble, c.tutorialChargedShoot, c.tutorialChargedFill, c.tutorialBird,
        c.tutorialIGBColorBomb, c.tutorialIGBRainbowBubble, c.tutorialIGBHorizontalBomb, c.tutorialIGBTapAndBlast,
        c.tutorialIGBBeam, c.tutorialIGBHook, c.tutorialSBColorBomb, c.tutorialSBDirectionalBlast,
        c.tutorialSBHorizontalBomb, c.tutorialSBTintBomb, c.tutorialSBSmallBomb, c.tutorialSBFirecrackers,
        c.tutorialBlockerWeb, c.tutorialBlockerFlying, c.tutorialBlockerChameleon, c.tutorialBlockerStone,
        c.tutorialPGBExtraBubbles, c.tutorialPGBSuperSwap, c.tutorialPGBChargeFill, c.tutorialTimer};
    std::vector<int> sorted = tutorials;
    // Sorting puts equal levels side by side, so adjacent_find meets a shared one wherever the two
    // stood in the list. It also brings the smallest level to the front, where one check covers
    // the lower bound for the whole list.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "two tutorials share a level";
    EXPECT_GE(sorted.front(), 1);
}

// Read once from the resources folder in use; a record handed out before stays as it was.
TEST(GameConfiguration, TheShippedRecordFollowsTheResourcesFolder) {
    TestRig rig;
    const GameConfiguration& shipped = GameConfiguration::Shipped();
    ASSERT_EQ(shipped.MaxLives, 5);
    {
        // While this folder lives it is the resources folder, and it holds no configuration file.
        // Leaving the block brings the former folder back, which the last two checks of the test
        // rely on.
        const ContentFolder bare;
        const GameConfiguration& defaults = GameConfiguration::Shipped();
        EXPECT_EQ(engine::FieldsToJson(defaults), engine::FieldsToJson(GameConfiguration::BuiltIn()));
        // The same address means the second call returned the record already made for this folder.
        // The missing file is therefore reported once, not on each call.
        EXPECT_EQ(&GameConfiguration::Shipped(), &defaults);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "Game configuration couldn't be read"), 1);
    }
    {
        const ContentFolder own;
        own.WriteText("GameConfiguration.json", "{\"MaxLives\": 7}");
        EXPECT_EQ(GameConfiguration::Shipped().MaxLives, 7);
        EXPECT_EQ(GameConfiguration::Shipped().TimeToNextLife, 1800) << "a field left out keeps the built-in value";
    }
    // Back in the first folder the very same object is returned, so references taken earlier stay
    // valid across folder changes.
    EXPECT_EQ(&GameConfiguration::Shipped(), &shipped);
    EXPECT_EQ(shipped.MaxLives, 5);
}

// The designers' data stays the file; the values built in for a broken file follow it.
TEST(GameConfiguration, TheBuiltInValuesAreTheShippedFiles) {
    TestRig rig;
    // Four steps up from this source file, through frame, game and tests, reach the project root,
    // where resources lies. The path does not depend on the resources folder the rig has in use.
    const std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "resources" /
        "GameConfiguration.json";
    std::vector<std::string> problems;
    const GameConfiguration read =
        GameConfiguration::FromJsonText(testing_support::ReadFile(file), file.string(), &problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_EQ(engine::Dump(engine::FieldsToJson(GameConfiguration::BuiltIn())), engine::Dump(engine::FieldsToJson(read)));
    // Every field of the record is in the file, so none of its values comes from the built-in copy.
    const engine::ParseResult parsed = engine::ParseJson(testing_support::ReadFile(file));
    ASSERT_TRUE(parsed.Ok());
    EXPECT_EQ(parsed.value->size(), engine::FieldsToJson(read).size());
}

// A file that cannot be used leaves a new player with the shipped lives, and a lost life comes back.
TEST(GameConfiguration, AFileThatCannotBeUsedGivesTheBuiltInValuesWithOneError) {
    // Read before the loop, while the shipped folder is still in use. Inside a case Folder() would
    // lead to that case's own folder, which may have no file at all.
    const std::string shippedText = testing_support::ReadFile(engine::Resources::Folder() / "GameConfiguration.json");
    struct Case {
        const char* what;
        // An absent text and an empty one are different cases: the first writes no file and gives
        // a read error, the second writes an empty file and gives a parse error.
        std::optional<std::string> text;  // nothing: no file
        const char* why;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "couldn't be read"},
        {"empty", "", "cannot be used (malformed JSON"},
        {"truncated", shippedText.substr(0, shippedText.size() / 2), "cannot be used (malformed JSON"},
        {"malformed", "{ not json", "cannot be used (malformed JSON"},
        {"a list", "[{\"MaxLives\": 5}]", "cannot be used (it holds no object)"},
        {"no field we know", "{\"maxLives\": 5, \"lives\": 3}", "cannot be used (no field this game knows)"},
        {"an empty object", "{}", "cannot be used (no field this game knows)"},
        {"a key twice", "{\"MaxLives\": 5, \"TimeToNextLife\": 60, \"MaxLives\": 0}",
         "cannot be used (the key MaxLives appears twice)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh rig and folder for each case keep the error counts below to this case alone.
        TestRig rig;
        const ContentFolder folder;
        if (c.text) folder.WriteText("GameConfiguration.json", *c.text);
        const GameConfiguration& config = GameConfiguration::Shipped();
        EXPECT_EQ(engine::Dump(engine::FieldsToJson(config)),
                  engine::Dump(engine::FieldsToJson(GameConfiguration::BuiltIn())));
        // The two counts work together: one error in total, and that one carries the expected
        // reason, so no second error can hide beside it.
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 1);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, c.why), 1);

        // Clears stored lives, so the count read below comes from the configuration and not from a
        // value saved earlier.
        engine::PrefsStore::Current().DeleteAll();
        std::vector<std::string> events;
        CheckForFreeLives* lives = nullptr;
        {
            engine::World::ConstructionScope scope(rig.World());
            lives = rig.World().CreateObject("Lives")->AddComponent<CheckForFreeLives>();
            lives->GameConfig = &config;
            lives->onCountdownFinished.Add([&](int count) { events.push_back("finished " + std::to_string(count)); });
        }
        EXPECT_EQ(PPLivesData::getLivesCount(), 5);
        // Going from the full 5 lives to 4 starts the countdown, and its 1800 seconds are the
        // built-in TimeToNextLife. With the zeros of a bare record there would be neither lives
        // nor a wait.
        lives->RemoveLife();
        EXPECT_EQ(PPLivesData::getLivesCount(), 4);
        EXPECT_TRUE(lives->isRunningCountdown);
        EXPECT_EQ(lives->timeSpan.count(), 1800);
    }
}

// Each text spoils one field, and only that field is replaced. MaxLives 0 lies below its minimum
// of 1 and becomes 5, while a product's gemsAmount of -100 becomes 0. Such a repair is a warning,
// whereas a file that is unusable as a whole is an error.
TEST(GameConfiguration, AValueThatWouldBreakPlayOrTheWalletTakesTheBuiltInOneWithAWarning) {
    struct Case {
        const char* what;
        std::string text;
        // Picks the field under test out of the record, so one loop can check members of different
        // names, including one inside a product.
        std::function<int(const GameConfiguration&)> field;
        int expected;
        const char* warning;
    };
    const auto maxLives = [](const GameConfiguration& c) { return c.MaxLives; };
    const Case cases[] = {
        {"no lives", R"({"MaxLives": 0})", maxLives, 5, "MaxLives is 0, needs at least 1; using 5"},
        {"lives as a text", R"({"MaxLives": "five"})", maxLives, 5, "MaxLives: expected a number; using the built-in value"},
        {"an interval of 0", R"({"TimeToNextLife": 0})", [](const GameConfiguration& c) { return c.TimeToNextLife; },
         1800, "TimeToNextLife is 0, needs at least 1; using 1800"},
        {"a negative refill price", R"({"LivesRefillCost": -90})",
         [](const GameConfiguration& c) { return c.LivesRefillCost; }, 90, "LivesRefillCost is -90, needs at least 0"},
        {"a negative booster price", R"({"HookBoosterPrice": -1})",
         [](const GameConfiguration& c) { return c.HookBoosterPrice; }, 90, "HookBoosterPrice is -1"},
        {"a negative video reward", R"({"AdRewardGemsAmount": -20})",
         [](const GameConfiguration& c) { return c.AdRewardGemsAmount; }, 20, "AdRewardGemsAmount is -20"},
        {"a negative score", R"({"ScoreIGBBubble": -500})", [](const GameConfiguration& c) { return c.ScoreIGBBubble; },
         500, "ScoreIGBBubble is -500"},
        {"a continue of nothing", R"({"ContinueGameAmount": 0})",
         [](const GameConfiguration& c) { return c.ContinueGameAmount; }, 5, "ContinueGameAmount is 0, needs at least 1"},
        {"a product of negative gems", R"({"IapItems": [{"productID": "p", "gemsAmount": -100}]})",
         [](const GameConfiguration& c) { return c.IapItems.at(0).gemsAmount; }, 0,
         "IapItems[0].gemsAmount is -100, needs at least 0; using 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRig rig;
        std::vector<std::string> problems;
        const GameConfiguration config = GameConfiguration::FromJsonText(c.text, "test", &problems);
        EXPECT_EQ(c.field(config), c.expected);
        // The problem goes both to the caller's list and to the log, once in each, and the checks
        // below hold the log to the same count.
        EXPECT_EQ(problems.size(), 1u);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning), 1);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, c.warning), 1);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 0);
    }
    // The edges themselves are kept.
    TestRig rig;
    // The lowest allowed values: 1 for the lives and the interval, 0 for a price. A limit that
    // shut out its own edge would replace them and log a warning.
    const GameConfiguration edges =
        GameConfiguration::FromJsonText(R"({"MaxLives": 1, "TimeToNextLife": 1, "ContinueGameCost": 0})", "test");
    EXPECT_EQ(edges.MaxLives, 1);
    EXPECT_EQ(edges.TimeToNextLife, 1);
    EXPECT_EQ(edges.ContinueGameCost, 0);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning), 0);
}

TEST(ConfigurationHelper, CreditAdRewardAddsTheVideoGemsAndSaves) {
    TestRig rig;
    ConfigurationHelper* helper = ConfigurationHelper::Instance();
    ASSERT_NE(helper, nullptr);
    int notices = 0;
    // Counts wallet notices, so that one credit is seen to announce itself once and not again when
    // it is saved.
    const auto token = helper->currencySystem->onGemsAmountUpdated.Add([&] { ++notices; });
    const int before = PPEconomyData::getGemsAmount();
    helper->creditAdReward();
    EXPECT_EQ(PPEconomyData::getGemsAmount(), before + 20);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(PlayerPrefsManager::Instance()->saveRequestCount(), 1);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Info, "Saving gems"));
    // The callback refers to the local counter, which is gone before the rig is. Removing it keeps
    // a later wallet notice from writing to a dead variable.
    helper->currencySystem->onGemsAmountUpdated.Remove(token);
}

TEST(ConfigurationHelper, AHelperMadeOnDemandWorksLikeTheTemplatesOne) {
    TestRig rig;
    ConfigurationHelper* onDemand = ConfigurationHelper::Instance();
    ASSERT_NE(onDemand, nullptr);
    EXPECT_EQ(onDemand->GetGameObject()->Name(), "Vorrendal.ConfigurationHelper (Singleton)");
    EXPECT_EQ(onDemand->getMaxLives(), 5);
    EXPECT_EQ(onDemand->getInitialGemsAmount(), 150);
    // Comparing addresses shows that the helper hands out the shared record's own list and not a
    // copy of it.
    EXPECT_EQ(&onDemand->getIapItems(), &GameConfiguration::Shipped().IapItems);

    // The template's helper shares the same record and wallet.
    engine::GameObject* fromTemplate = engine::Templates::Load(ConfigurationHelper::kTemplatePath).Instantiate();
    // Makes a second helper while the first still exists. Both must point to one record and one
    // wallet, or gems changed through one would be missed by listeners on the other.
    ASSERT_NE(fromTemplate, nullptr);
    auto* second = fromTemplate->GetComponent<ConfigurationHelper>();
    EXPECT_EQ(second->gameConfiguration, onDemand->gameConfiguration);
    EXPECT_EQ(second->currencySystem, onDemand->currencySystem);
}

TEST(ConfigurationHelper, SpendGemsFloorsAtZeroAndPlaysTheCoinSound) {
    TestRig rig;
    // Drops sounds noted earlier, so the size check below counts this one spend.
    SoundPlayer::ClearPlayed();
    CurrencySystem& wallet = *ConfigurationHelper::Instance()->currencySystem;
    PPEconomyData::setGemsAmount(30);
    // 30 gems less 50 would be -20, but the balance stops at 0 and the coin sound still plays.
    // Unlike the video reward, spending asks for no save, so a caller that needs the balance saved
    // has to request it.
    wallet.spendGems(50);
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 0);
    ASSERT_EQ(SoundPlayer::Played().size(), 1u);
    EXPECT_EQ(SoundPlayer::Played()[0].name, "CoinsPopButton");
    EXPECT_EQ(PlayerPrefsManager::Instance()->saveRequestCount(), 0);
}

TEST(ConfigurationHelper, LivesAndGemsDefaultsUseTheRecordOnceTheServiceIsGone) {
    TestRig rig;
    ConfigurationHelper* helper = ConfigurationHelper::Instance();
    rig.World().Destroy(helper->GetGameObject());
    // The step lets the destruction finish. After it Instance() returns null instead of making a
    // new helper, so the gems and lives getters have to take 150 and 5 from the record.
    rig.Step();
    EXPECT_EQ(ConfigurationHelper::Instance(), nullptr);
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 150);
    EXPECT_EQ(ConfigurationHelper::MaxLivesOrDefault(), 5);
}

TEST(Helper, TransposeTurnsRowsIntoColumns) {
    // The rows differ in length on purpose. The second row has no third value, so the last column
    // holds just the 3 and is not padded.
    const std::vector<std::vector<int>> rows = {{1, 2, 3}, {4, 5}};
    const std::vector<std::vector<int>> columns = {{1, 4}, {2, 5}, {3}};
    EXPECT_EQ(Helper::Transpose(rows), columns);
    EXPECT_TRUE(Helper::Transpose(std::vector<std::vector<int>>{}).empty());
}

namespace {
// An empty component that only serves as the owner of delayed calls.
struct Owner : engine::Component {};
}  // namespace

TEST(Helper, InvokeInWaitsAndDiesWithItsOwner) {
    TestRig rig;
    auto* owner = rig.World().CreateObject("owner")->AddComponent<Owner>();
    int calls = 0;
    // Even a delay of zero waits for a step, so a caller can finish its own work before the
    // function runs.
    Helper::InvokeIn(owner, 0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);  // never inside the call
    rig.Step();
    EXPECT_EQ(calls, 1);

    int late = 0;
    int orphan = 0;
    Helper::InvokeIn(owner, 0.5f, [&] { ++late; });
    Helper::DOInvokeIn(0.5f, [&] { ++orphan; });
    // Ten steps are about 0.17 s, so both calls are still pending when the owner is switched off.
    // The next 60 steps pass the 0.5 s mark: the owned call has died with its owner, the one
    // without an owner runs.
    rig.Step(10);
    owner->GetGameObject()->SetActive(false);
    rig.Step(60);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(orphan, 1);
}

TEST(Helper, InvokeInWithNoFunctionWaitsAndDoesNothing) {
    TestRig rig;
    auto* owner = rig.World().CreateObject("owner")->AddComponent<Owner>();
    // The two helpers treat a null function differently. InvokeIn stays quiet past its 0.1 s, here
    // 10 steps or about 0.17 s, while DOInvokeIn logs an error within the call itself, with no
    // step in between.
    Helper::InvokeIn(owner, 0.1f, nullptr);
    rig.Step(10);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, ""), 0);
    Helper::DOInvokeIn(0.1f, nullptr);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "DOInvokeIn"));
}

TEST(Helper, WaitForIsStartedLater) {
    TestRig rig;
    auto* owner = rig.World().CreateObject("owner")->AddComponent<Owner>();
    int calls = 0;
    // WaitFor only builds the routine. Its wait does not begin until a component starts it, so the
    // five steps before that use up none of the one-frame delay.
    engine::Routine routine = Helper::WaitFor(1.0f / 60.0f, [&] { ++calls; });
    rig.Step(5);
    EXPECT_EQ(calls, 0);
    owner->StartRoutine(std::move(routine));
    rig.Step();
    EXPECT_EQ(calls, 1);
}

TEST(Helper, CopyToClipboardReplacesTheText) {
    TestRig rig;
    Helper::copyToClipboard("first");
    Helper::copyToClipboard("second");
    EXPECT_EQ(engine::Clipboard::Get(), "second");
}
