#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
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
        const ContentFolder bare;
        const GameConfiguration& defaults = GameConfiguration::Shipped();
        EXPECT_EQ(defaults.MaxLives, 0);
        EXPECT_EQ(defaults.DefaultBubbleScore, 0);
        EXPECT_EQ(&GameConfiguration::Shipped(), &defaults);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "Game configuration couldn't be read"), 1);
    }
    {
        const ContentFolder own;
        own.WriteText("GameConfiguration.json", "{\"MaxLives\": 7}");
        EXPECT_EQ(GameConfiguration::Shipped().MaxLives, 7);
    }
    EXPECT_EQ(&GameConfiguration::Shipped(), &shipped);
    EXPECT_EQ(shipped.MaxLives, 5);
}

TEST(GameConfiguration, BadTextKeepsTheDefaultsAndSaysWhy) {
    TestRig rig;
    std::vector<std::string> problems;
    const GameConfiguration c = GameConfiguration::FromJsonText("{\"MaxLives\": \"five\", \"ScoreIGBBubble\": 1E+03}",
                                                                "test", &problems);
    EXPECT_EQ(c.MaxLives, 0);
    EXPECT_EQ(c.ScoreIGBBubble, 1000);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("MaxLives"), std::string::npos);

    problems.clear();
    const GameConfiguration broken = GameConfiguration::FromJsonText("{ not json", "test", &problems);
    EXPECT_EQ(broken.ScoreDroppedBubble, 50);
    EXPECT_FALSE(problems.empty());
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "test"));
}

TEST(ConfigurationHelper, CreditAdRewardAddsTheVideoGemsAndSaves) {
    TestRig rig;
    ConfigurationHelper* helper = ConfigurationHelper::Instance();
    ASSERT_NE(helper, nullptr);
    int notices = 0;
    const auto token = helper->currencySystem->onGemsAmountUpdated.Add([&] { ++notices; });
    const int before = PPEconomyData::getGemsAmount();
    helper->creditAdReward();
    EXPECT_EQ(PPEconomyData::getGemsAmount(), before + 20);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(PlayerPrefsManager::Instance()->saveRequestCount(), 1);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Info, "Saving gems"));
    helper->currencySystem->onGemsAmountUpdated.Remove(token);
}

TEST(ConfigurationHelper, AHelperMadeOnDemandWorksLikeTheTemplatesOne) {
    TestRig rig;
    ConfigurationHelper* onDemand = ConfigurationHelper::Instance();
    ASSERT_NE(onDemand, nullptr);
    EXPECT_EQ(onDemand->GetGameObject()->Name(), "Vorrendal.ConfigurationHelper (Singleton)");
    EXPECT_EQ(onDemand->getMaxLives(), 5);
    EXPECT_EQ(onDemand->getInitialGemsAmount(), 150);
    EXPECT_EQ(&onDemand->getIapItems(), &GameConfiguration::Shipped().IapItems);

    // The template's helper shares the same record and wallet.
    engine::GameObject* fromTemplate = engine::Templates::Load(ConfigurationHelper::kTemplatePath).Instantiate();
    ASSERT_NE(fromTemplate, nullptr);
    auto* second = fromTemplate->GetComponent<ConfigurationHelper>();
    EXPECT_EQ(second->gameConfiguration, onDemand->gameConfiguration);
    EXPECT_EQ(second->currencySystem, onDemand->currencySystem);
}

TEST(ConfigurationHelper, SpendGemsFloorsAtZeroAndPlaysTheCoinSound) {
    TestRig rig;
    SoundPlayer::ClearPlayed();
    CurrencySystem& wallet = *ConfigurationHelper::Instance()->currencySystem;
    PPEconomyData::setGemsAmount(30);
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
    rig.Step();
    EXPECT_EQ(ConfigurationHelper::Instance(), nullptr);
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 150);
    EXPECT_EQ(ConfigurationHelper::MaxLivesOrDefault(), 5);
}

TEST(Helper, TransposeTurnsRowsIntoColumns) {
    const std::vector<std::vector<int>> rows = {{1, 2, 3}, {4, 5}};
    const std::vector<std::vector<int>> columns = {{1, 4}, {2, 5}, {3}};
    EXPECT_EQ(Helper::Transpose(rows), columns);
    EXPECT_TRUE(Helper::Transpose(std::vector<std::vector<int>>{}).empty());
}

namespace {
struct Owner : engine::Component {};
}  // namespace

TEST(Helper, InvokeInWaitsAndDiesWithItsOwner) {
    TestRig rig;
    auto* owner = rig.World().CreateObject("owner")->AddComponent<Owner>();
    int calls = 0;
    Helper::InvokeIn(owner, 0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);  // never inside the call
    rig.Step();
    EXPECT_EQ(calls, 1);

    int late = 0;
    int orphan = 0;
    Helper::InvokeIn(owner, 0.5f, [&] { ++late; });
    Helper::DOInvokeIn(0.5f, [&] { ++orphan; });
    rig.Step(10);
    owner->GetGameObject()->SetActive(false);
    rig.Step(60);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(orphan, 1);
}

TEST(Helper, InvokeInWithNoFunctionWaitsAndDoesNothing) {
    TestRig rig;
    auto* owner = rig.World().CreateObject("owner")->AddComponent<Owner>();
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
