// The server save: built from the whole store in its fixed member order and number rule; a server
// copy read whole, then stored in one batch with one notice after the commit, or, when it does not
// read, not stored at all; the first-launch defaults and the full wipe.

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/platform/DeviceId.h"
#include "engine/storage/MemoryPrefsStore.h"
#include "engine/storage/SqlitePrefsStore.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPChapterData.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/data/PPRewardData.h"
#include "game/data/PPSaveData.h"
#include "game/data/PPSaveLocal.h"
#include "game/data/PPSocialData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/OnlineEvents.h"
#include "game/frame/SoundSystem.h"
#include "tests/engine/storage/PrefsCases.h"
#include "tests/support/RecipeFixture.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using engine::Json;
using testing_support::TestRig;
using Tier = ChapterRewards::ChestTier;

namespace {

// Exercises the save record in both directions: the typed setters fill the current store and
// getSavedData turns it into JSON, while a reply goes back in through updateSavedData or
// replaceSavedData and is checked through the typed getters. Rejections are judged by comparing a
// snapshot of the whole store from before the call with the store after it. The tests share one
// fixture, which brings up a rig and the fixture recipes, except the disk test, which installs its
// own SQLite store and does this setup itself. Store() asks for the current store at each call, so
// the helpers follow such a swap.
engine::PrefsStore& Store() { return engine::PrefsStore::Current(); }
engine::MemoryPrefsStore::Values Contents() {
    // The cast is to a reference, so it throws std::bad_cast when another kind of store is
    // installed. The disk test therefore compares rows read from its file instead of calling this.
    return dynamic_cast<engine::MemoryPrefsStore&>(Store()).AllValues();
}

// What a listener of ESaveDataUpdated saw: one entry a raise, noting whether it came with a value
// and while a batch was still open.
class SaveUpdatedListener {
public:
    // The batch state is read inside the callback, at the moment of the raise. A notice sent
    // before the commit would leave "no value, in batch", which the tests' exact comparison with
    // "no value" refuses.
    SaveUpdatedListener() {
        token_ = OnlineEvents::ESaveDataUpdated.Add([this](const engine::MaybeJson& value) {
            seen.push_back(std::string(value ? "value" : "no value") + (Store().InBatch() ? ", in batch" : ""));
        });
    }
    // The callback captures this, so it has to be removed before the object goes; otherwise a
    // later raise would write into a dead vector.
    ~SaveUpdatedListener() { OnlineEvents::ESaveDataUpdated.Remove(token_); }
    std::vector<std::string> seen;

private:
    engine::NoticeToken token_ = 0;
};

// The two rewards differ in every field except the pre-game booster type. In the golden text the
// first prints as rewardType 2, boosterType 1, igbBooster 5 and the second as rewardType 1,
// boosterType 0, igbBooster 0, so fields or elements that change places show up.
const std::vector<ChapterData::Reward> kChestRewards = {
    {ChapterData::RewardType::Booster, ChapterData::BoosterType::InGameBooster, IGBBubbleType::Hook,
     PGBType::ExtraBubbles, 2, ""},
    {ChapterData::RewardType::Recipe, ChapterData::BoosterType::None, IGBBubbleType::ColorBomb, PGBType::ExtraBubbles,
     1, "Sushi"},
};

// A store with something in every member of the save.
void FillRichStore() {
    // Eight digits are chosen on purpose: the wire text keeps seven significant ones, so this
    // balance prints as 1.234568E+07. Smaller amounts such as 37 print as plain integers.
    PPEconomyData::setGemsAmount(12'345'678);
    PPEconomyData::setAdCoinsAmount(4);
    PPEconomyData::setPiggyBankAmountPP(37);
    // The save holds a record for each level below the next one, so 4 gives three records,
    // matching the three stars and scores set below.
    PPLevelData::setNextLevel(4);
    const int stars[] = {3, 1, 2};
    const int scores[] = {1200, 950, 12'345'678};
    // Levels count from 1 and the arrays from 0, hence n - 1.
    for (int n = 1; n <= 3; ++n) {
        PPLevelData::setLevelStars(n, stars[n - 1]);
        PPLevelData::SetHighScore(n, scores[n - 1]);
    }
    PPLevelData::setGoldenPinStatusForLevel(2);
    // The nine booster counts run from 1 to 9 in the order in which the save prints them, so two
    // members that trade places change the golden text.
    PPBoosterData::setIGBCount(IGBBubbleType::ColorBomb, 1);
    PPBoosterData::setIGBCount(IGBBubbleType::RainbowBubble, 2);
    PPBoosterData::setIGBCount(IGBBubbleType::HorizontalBomb, 3);
    PPBoosterData::setIGBCount(IGBBubbleType::TapAndBlast, 4);
    PPBoosterData::setIGBCount(IGBBubbleType::Beam, 5);
    PPBoosterData::setIGBCount(IGBBubbleType::Hook, 6);
    PPBoosterData::setPGBCount(PGBType::SuperSwap, 7);
    PPBoosterData::setPGBCount(PGBType::ExtraBubbles, 8);
    PPBoosterData::setPGBCount(PGBType::ChargeFill, 9);
    PPLivesData::setLivesCount(3);
    PPLivesData::setNextLifeTime("-8586032189287672000");
    // Sushi is stored before Pasta, while the golden text lists Pasta first: the order in the save
    // does not follow the order of the writes.
    PPRewardData::SetRecipeUnlockPP("Sushi", true);
    PPRewardData::SetRecipeUnlockPP("Pasta", true);
    PPRewardData::setCuisineRewardReceivedPP("Japanese", true);
    // An opened chest is saved as chapter and tier number joined by a colon. Chapter 2 with the
    // silver tier gives "2:1", which is also the member name its claimed rewards are filed under.
    PPRewardData::SetChestTierOpened(2, Tier::SilverChest, true);
    PPRewardData::saveClaimedEndChestRewardData(2, Tier::SilverChest, kChestRewards);
    // Marks the amounts as already converted. Without it the save would carry false, and applying
    // that save again would triple the gems and the piggy bank.
    PPSaveLocal::SetCurrencyConversion();
}

// The pieces join into one line without spaces, and the tests compare it as text. Member order,
// number format and the absence of blanks are therefore all part of what is fixed here; a new
// member of the save needs its place in this text too.
constexpr const char* kRichSave =
    R"({"goldCoins":1.234568E+07,"adCoins":4,"numPiggyCoins":37,)"
    R"("levels":[{"stars":3,"score":1200,"goldenPin":false},{"stars":1,"score":950,"goldenPin":true},)"
    R"({"stars":2,"score":1.234568E+07,"goldenPin":false}],)"
    R"("powerUps":{"colorBomb":1,"rainbowBubble":2,"horizontalBomb":3,"TapAndBlast":4,"beam":5,"hook":6,)"
    R"("superSwap":7,"extraBubbles":8,"chargeFill":9},)"
    R"("lives":{"count":3,"timeToNextLife":"-8586032189287672000"},)"
    R"("recipeUnlocked":["Pasta","Sushi"],"chapterReward":["2:1"],"collectionReward":["Japanese"],)"
    R"("claimedRewardFromChapter":[{"2:1":[{"rewardType":2,"boosterType":1,"igbBooster":5,"pgbBooster":0,)"
    R"("quantity":2,"recipeName":""},{"rewardType":1,"boosterType":0,"igbBooster":0,"pgbBooster":0,"quantity":1,)"
    R"("recipeName":"Sushi"}]}],"customData":{"currencyConversion":true}})";

// A server reply holding `data` as its copy.
Json Reply(const Json& data) { return Json::array({Json::object({{"data", data}})}); }

// A copy that reads, with every required member.
Json ValidCopy() {
    // The second level has no goldenPin, and there are no recipe, chest or collection lists: those
    // members are optional. The counts differ from what the tests store beforehand, so an applied
    // value can be told from one left alone.
    return *engine::ParseJson(R"({"goldCoins":40,"adCoins":2,"levels":[{"stars":3,"score":100,"goldenPin":true},)"
                              R"({"stars":1,"score":50}],"powerUps":{"colorBomb":1,"rainbowBubble":1,)"
                              R"("horizontalBomb":1,"TapAndBlast":1,"beam":1,"hook":1,"chargeFill":2,)"
                              R"("extraBubbles":2,"superSwap":2},"lives":{"count":4,"timeToNextLife":"123"},)"
                              R"("numPiggyCoins":10,"customData":{"currencyConversion":true}})")
                .value;
}

}  // namespace

class SaveRecord : public ::testing::Test {
protected:
    // rig_ is a member, so it is fully built before this body runs, and the recipes are set up
    // with the rig already in place.
    SaveRecord() { testing_support::UseFixtureRecipes(); }
    TestRig rig_;
};

TEST_F(SaveRecord, AFreshStoreBuildsTheDefaultsWithNoLevels) {
    // The levels list is empty because the next level of an empty store is 1, and only levels
    // below it are saved. currencyConversion is false here, since first-launch initialization,
    // which stores it as true, has not run.
    EXPECT_EQ(engine::DumpWire(PPSaveData::getSavedData()),
              R"({"goldCoins":150,"adCoins":1,"numPiggyCoins":0,"levels":[],)"
              R"("powerUps":{"colorBomb":0,"rainbowBubble":0,"horizontalBomb":0,"TapAndBlast":0,"beam":0,"hook":0,)"
              R"("superSwap":0,"extraBubbles":0,"chargeFill":0},)"
              R"("lives":{"count":5,"timeToNextLife":"-8586032189287672718"},)"
              R"("recipeUnlocked":[],"chapterReward":[],"collectionReward":[],"claimedRewardFromChapter":[],)"
              R"("customData":{"currencyConversion":false}})");
}

TEST_F(SaveRecord, AKnownStorePrintsItsGoldenTextAndComesBackTheSame) {
    FillRichStore();
    const std::string sent = engine::DumpWire(PPSaveData::getSavedData());
    EXPECT_EQ(sent, kRichSave);

    // Emptying the store first means that whatever the second dump prints can only have come from
    // the reply.
    Store().DeleteAll();
    // Created after the fill and the wipe, so it hears the apply and nothing earlier.
    SaveUpdatedListener listener;
    ASSERT_TRUE(PPSaveData::updateSavedData(Reply(*engine::ParseJson(sent).value)));
    // The rounding happens once: 12,345,678 leaves as 1.234568E+07, is stored as 12,345,680, and
    // that prints as 1.234568E+07 again.
    EXPECT_EQ(engine::DumpWire(PPSaveData::getSavedData()), kRichSave);
    EXPECT_EQ(PPLevelData::GetHighScore(3), 12'345'680) << "the server's float rule";
    EXPECT_EQ(listener.seen, std::vector<std::string>{"no value"});
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Info, "Updated saved data"), 1);
    // The copy unlocked two recipes, yet this flag has to stay false after a restore.
    EXPECT_FALSE(PPRewardData::GetAnyRecipeNotRead());
}

TEST_F(SaveRecord, ADamagedNextLevelBuildsNoMoreLevelsThanTheGameHas) {
    // Taken at its word, this value would ask for almost two billion level records. The build
    // stops at the game's 3980 levels and warns once.
    PPLevelData::setNextLevel(2'000'000'000);
    // Cleared after the setter, so that the count below covers the build alone.
    rig_.ClearLogs();
    EXPECT_EQ(PPSaveData::getSavedData()["levels"].size(), 3980u);
    EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Warning, "past the last level"), 1);
}

// Each copy applied over one prepared store, shown by what the store holds afterwards.
TEST_F(SaveRecord, ServerCopiesAreAppliedByTheirRules) {
    // An empty warnings list is a check too: the loop compares the number of warnings, so a case
    // without any fails as soon as the apply logs one.
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::function<void()> check;
        std::vector<std::string> warnings;  // parts of the warnings, in order
    };
    // Runs before each case, so no case sees what the one before it stored. The values are picked
    // to clash with the copy: boosters 5 against 2, lives 1 against 4, and a pin on level 2, whose
    // record in the copy has none.
    const auto prepare = [] {
        Store().DeleteAll();
        PPLevelData::setGoldenPinStatusForLevel(2);
        PPLevelData::setLevelStars(20, 3);  // beyond the copy's levels: stays
        PPBoosterData::setPGBCount(PGBType::ChargeFill, 5);
        PPBoosterData::setPGBCount(PGBType::ExtraBubbles, 5);
        PPBoosterData::setPGBCount(PGBType::SuperSwap, 5);
        PPLivesData::setLivesCount(1);
        Store().SetInt("coming_soon_popup_status", 1);  // another Part's flag
    };
    const std::vector<Case> cases = {
        {"the valid copy", [](Json&) {},
         [] {
             // The copy says its currency is converted, so 40 and 10 are stored as they are.
             EXPECT_EQ(PPEconomyData::getGemsAmount(), 40);
             EXPECT_EQ(PPEconomyData::getPiggyBankAmount(), 10);
             // The member called goldCoins feeds the gem balance; the store's separate gold coin
             // amount is not touched by it.
             EXPECT_EQ(PPEconomyData::getGoldCoinsAmount(), 0);
             EXPECT_EQ(PPEconomyData::getAdCoinsAmount(), 2);
             // Progress comes from the number of records, not from a member of its own: two
             // records make level 3 the next and last played one, and level 2 the last attempted.
             EXPECT_EQ(PPLevelData::getNextLevel(), 3);
             EXPECT_EQ(PPLevelData::getLastPlayedLevel(), 3);
             EXPECT_EQ(PPLevelData::getLastLevelAttempted(), 2);
             EXPECT_EQ(PPLevelData::getLevelStars(1), 3);
             EXPECT_EQ(PPLevelData::GetHighScore(2), 50);
             EXPECT_TRUE(PPLevelData::getGoldenPinStatusForLevel(1));
             EXPECT_TRUE(PPLevelData::getGoldenPinStatusForLevel(2)) << "a pin is never cleared";
             EXPECT_EQ(PPLevelData::getLevelStars(20), 3);
             EXPECT_EQ(PPBoosterData::getIGBCount(IGBBubbleType::Hook), 1);
             EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::SuperSwap), 2);
             EXPECT_EQ(PPLivesData::getLivesCount(), 4);
             EXPECT_EQ(PPLivesData::getNextLifeTime(), "123");
             // The apply writes over single keys and does not empty the store first, so keys
             // outside the save, like this one, survive.
             EXPECT_EQ(Store().GetInt("coming_soon_popup_status", 0), 1);
             EXPECT_EQ(PPSaveData::isSaveDataInitialized(), false) << "the apply is no first launch";
         },
         {}},
        {"12 level records",
         [](Json& c) {
             c["levels"] = Json::array();
             // Scores grow by ten from 0, so level 12, the record with i = 11, must read 110. An
             // index that is off by one would give 100 or fall outside the list.
             for (int i = 0; i < 12; ++i) c["levels"].push_back({{"stars", 2}, {"score", 10 * i}});
         },
         [] {
             EXPECT_EQ(PPLevelData::getNextLevel(), 13);
             EXPECT_EQ(PPLevelData::getLastPlayedLevel(), 13);
             EXPECT_EQ(PPLevelData::getLastLevelAttempted(), 12);
             EXPECT_EQ(PPLevelData::GetHighScore(12), 110);
         },
         {}},
        {"no customData: legacy coins", [](Json& c) { c.erase("customData"); },
         [] {
             // A copy without the conversion mark holds old amounts, worth three times as much: 40
             // becomes 120 and 10 becomes 30.
             EXPECT_EQ(PPEconomyData::getGemsAmount(), 120);
             EXPECT_EQ(PPEconomyData::getPiggyBankAmount(), 30);
             // The mark is set together with the tripled amounts, so the next save built from this
             // store says true and its amounts are not tripled again.
             EXPECT_TRUE(PPSaveLocal::GetCurrencyConversion());
         },
         {}},
        {"currencyConversion false", [](Json& c) { c["customData"]["currencyConversion"] = false; },
         [] {
             EXPECT_EQ(PPEconomyData::getGemsAmount(), 120);
             EXPECT_EQ(PPEconomyData::getPiggyBankAmount(), 30);
         },
         {}},
        {"legacy coins saturate",
         [](Json& c) {
             c.erase("customData");
             // Three times 900,000,000 is 2,700,000,000, past the int limit of 2,147,483,647. The
             // product has to stop at the limit in either direction instead of wrapping round.
             c["goldCoins"] = 900'000'000;
             c["numPiggyCoins"] = -900'000'000;
         },
         [] {
             EXPECT_EQ(PPEconomyData::getGemsAmount(), INT_MAX);
             EXPECT_EQ(PPEconomyData::getPiggyBankAmount(), INT_MIN);
         },
         {}},
        {"no chargeFill: the pre-game stock becomes 0",
         [](Json& c) {
             // chargeFill decides for the whole pre-game group. With it gone, the missing
             // superSwap is no error, and even the extraBubbles count of 2 still in the copy is
             // not used: all three become 0.
             c["powerUps"].erase("chargeFill");
             c["powerUps"].erase("superSwap");
         },
         [] {
             EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::ChargeFill), 0);
             EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::ExtraBubbles), 0);
             EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::SuperSwap), 0);
         },
         {}},
        {"unlimited lives keep the count and take the moment", [](Json&) { PPLivesData::AddOrSetUnlimitedLife(600); },
         [] {
             // Read by its raw key, with -1 for a missing one. The 1 is what prepare stored, so
             // the copy's count of 4 was dropped while its next-life text was taken.
             EXPECT_EQ(Store().GetInt("num_lives", -1), 1);
             EXPECT_EQ(PPLivesData::getNextLifeTime(), "123");
         },
         {}},
        {"read leniently",
         [](Json& c) {
             // A required member must be there, but a wrong kind of value in it reads as 0 or
             // false without a warning. Only the star counts outside 0 to 3 are both clamped and
             // reported.
             c["adCoins"] = "many";
             c["levels"][0]["stars"] = 5;
             c["levels"][1]["stars"] = -1;
             c["levels"][0]["goldenPin"] = "yes";
             c["powerUps"]["beam"] = nullptr;
             c["lives"]["count"] = true;
             // The number 1 is not taken for true, so the copy counts as unconverted and its 40
             // gems become 120.
             c["customData"]["currencyConversion"] = 1;
         },
         [] {
             EXPECT_EQ(PPEconomyData::getAdCoinsAmount(), 0);
             EXPECT_EQ(PPLevelData::getLevelStars(1), 3);
             EXPECT_EQ(PPLevelData::getLevelStars(2), 0);
             EXPECT_FALSE(PPLevelData::getGoldenPinStatusForLevel(1));
             EXPECT_EQ(PPBoosterData::getIGBCount(IGBBubbleType::Beam), 0);
             EXPECT_EQ(PPLivesData::getLivesCount(), 0);
             EXPECT_EQ(PPEconomyData::getGemsAmount(), 120) << "a non-boolean reads false";
         },
         {"data.levels[0].stars: 5 is outside 0 to 3; read as 3", "data.levels[1].stars: -1 is outside 0 to 3; read as 0"}},
        {"optional members of the wrong kind are ignored",
         [](Json& c) {
             c["recipeUnlocked"] = "Pasta";
             c["numPiggyCoins"] = "ten";
             c["customData"] = Json::array();
             // Null is treated like a missing member: five members are spoiled in this case, but
             // only four warnings are expected.
             c["collectionReward"] = nullptr;
             c["claimedRewardFromChapter"] = Json::object();
         },
         [] {
             EXPECT_TRUE(RecipeManager::Instance()->GetUnlockedRecipeNames().empty());
             // The member is ignored, not read as zero; the 0 is the default left by prepare's
             // wipe.
             EXPECT_EQ(PPEconomyData::getPiggyBankAmount(), 0);
             EXPECT_EQ(PPEconomyData::getGemsAmount(), 120);
             EXPECT_EQ(PPLevelData::getNextLevel(), 3) << "the rest applied";
         },
         {"data.recipeUnlocked: not a list; ignored", "data.numPiggyCoins: not a number; ignored",
          "data.claimedRewardFromChapter: not a list; ignored", "data.customData: not an object; ignored"}},
        {"elements that do not read are dropped",
         [](Json& c) {
             // The 7 is not a text and is reported. "Udon" is a text and draws no warning, yet it
             // does not appear among the unlocked recipes either.
             c["recipeUnlocked"] = Json::array({7, "Pasta", "Udon"});
             c["collectionReward"] = Json::array({Json::object(), "Italian"});
             // Only "2:1" and "3:2" name a chest. The others fail on a word without a colon, a
             // number, chapter 0, tier 9 and a third part, and each one is dropped without harming
             // its neighbours.
             c["chapterReward"] = Json::array({"2:1", "x", 3, "0:1", "2:9", "4:0:1", "3:2"});
             const Json reward = {{"rewardType", 5}, {"quantity", 1E+07}};
             // An empty object is reported with the same words as the number 5. The last element
             // is accepted for its "3:0" member, and the extra "junk" member beside it causes no
             // warning.
             c["claimedRewardFromChapter"] = Json::array(
                 {Json::object({{"2:1", Json::array({reward})}}), Json::object({{"x:1", Json::array()}}),
                  Json::object({{"3:1", "none"}}), Json::object({{"3:1", Json::array({{{"quantity", "many"}}})}}), 5,
                  Json::object(), Json::object({{"3:0", Json::array({reward})}, {"junk", 1}})});
         },
         [] {
             EXPECT_EQ(RecipeManager::Instance()->GetUnlockedRecipeNames(), std::vector<std::string>{"Pasta"});
             EXPECT_EQ(RecipeManager::Instance()->GetCollectionRewardClaimed(), std::vector<std::string>{"Italian"});
             EXPECT_EQ(PPRewardData::GetUnlockedChapterRewards(), (std::vector<std::string>{"2:1", "3:2"}));
             // Guards the index in the next check. Inside a lambda a failed ASSERT leaves only the
             // lambda, so the loop still goes on to the listener and the warnings.
             ASSERT_EQ(PPRewardData::getSavedClaimedRewardData(2, Tier::SilverChest).size(), 1u);
             EXPECT_EQ(PPRewardData::getSavedClaimedRewardData(2, Tier::SilverChest)[0].quantity, 10'000'000);
             EXPECT_EQ(PPRewardData::getSavedClaimedRewardData(3, Tier::WoodenChest).size(), 1u);
             // Two elements named chest "3:1" and neither could be read, so not even an empty
             // entry may be left under that key.
             EXPECT_FALSE(Store().HasKey("claimed_reward_from_chapter3SilverChest"));
             EXPECT_EQ(PPLevelData::getNextLevel(), 3);
         },
         {"data.recipeUnlocked[0]: not a text; dropped", "data.chapterReward[1]: names no chest; dropped",
          "data.chapterReward[2]: not a text; dropped", "data.chapterReward[3]: names no chest",
          "data.chapterReward[4]: names no chest", "data.chapterReward[5]: names no chest",
          "data.collectionReward[0]: not a text", "data.claimedRewardFromChapter[1]: its member names no chest",
          "data.claimedRewardFromChapter[2]: its rewards are not a list",
          "data.claimedRewardFromChapter[3]: its rewards do not read (claimedRewardArray[0].quantity: expected a number)",
          "data.claimedRewardFromChapter[4]: not an object", "data.claimedRewardFromChapter[5]: not an object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        Json copy = ValidCopy();
        c.edit(copy);
        // Cleared after prepare and the edit, both of which may touch the store, so that only the
        // apply's own warnings are compared.
        rig_.ClearLogs();
        SaveUpdatedListener listener;
        ASSERT_TRUE(PPSaveData::updateSavedData(Reply(copy)));
        c.check();
        EXPECT_EQ(listener.seen, std::vector<std::string>{"no value"}) << "once, after the commit";
        const std::vector<std::string> warnings = rig_.LogTexts(engine::LogLevel::Warning);
        // The sizes must match before the loop, which uses the same index for both lists.
        ASSERT_EQ(warnings.size(), c.warnings.size());
        for (size_t i = 0; i < warnings.size(); ++i)
            EXPECT_NE(warnings[i].find("Server save: " + c.warnings[i]), std::string::npos) << warnings[i];
        EXPECT_EQ(PlayerPrefsManager::Instance()->saveRequestCount(), 0) << "the apply queues no save";
    }
}

TEST_F(SaveRecord, ACopyThatDoesNotReadStoresNothingAndRaisesNothing) {
    using Edit = std::function<void(Json&)>;
    // A path of member names and element indices ("1").
    const auto walk = [](Json& c, const std::vector<std::string>& path, size_t count) {
        // count lets the caller stop early: erase walks to the parent, one step short of the
        // path's end, while set walks the full path and overwrites what it finds there.
        Json* at = &c;
        for (size_t i = 0; i < count; ++i)
            at = std::isdigit(static_cast<unsigned char>(path[i][0])) ? &(*at)[std::stoul(path[i])] : &(*at)[path[i]];
        return at;
    };
    const auto erase = [walk](std::vector<std::string> path) -> Edit {
        // The edit runs long after this factory has returned, so it keeps its own copies of walk
        // and the path.
        return [walk, path](Json& c) { walk(c, path, path.size() - 1)->erase(path.back()); };
    };
    const auto set = [walk](std::vector<std::string> path, Json value) -> Edit {
        return [walk, path, value](Json& c) { *walk(c, path, path.size()) = value; };
    };
    struct Case {
        Edit edit;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {erase({"goldCoins"}), "data.goldCoins: missing"},
        {erase({"adCoins"}), "data.adCoins: missing"},
        {erase({"levels"}), "data.levels: missing"},
        {set({"levels"}, Json::object()), "data.levels: expected an array"},
        {set({"levels", "1"}, 3), "data.levels[1]: expected an object"},
        {erase({"levels", "1", "stars"}), "data.levels[1].stars: missing"},
        {erase({"levels", "1", "score"}), "data.levels[1].score: missing"},
        {[](Json& c) {
             // One record more than the game has levels refuses the whole copy, whereas a store
             // with too high a next level is merely cut to 3980 when a save is built.
             c["levels"] = Json::array();
             for (int i = 0; i < 3981; ++i) c["levels"].push_back({{"stars", 1}, {"score", 1}});
         },
         "data.levels: 3981 records, the game has 3980 levels"},
        {erase({"powerUps"}), "data.powerUps: missing"},
        {set({"powerUps"}, Json::array()), "data.powerUps: expected an object"},
        {erase({"powerUps", "colorBomb"}), "data.powerUps.colorBomb: missing"},
        {erase({"powerUps", "TapAndBlast"}), "data.powerUps.TapAndBlast: missing"},
        {erase({"powerUps", "hook"}), "data.powerUps.hook: missing"},
        {erase({"powerUps", "extraBubbles"}), "data.powerUps.extraBubbles: missing"},
        {erase({"powerUps", "superSwap"}), "data.powerUps.superSwap: missing"},
        {erase({"lives"}), "data.lives: missing"},
        {set({"lives"}, "full"), "data.lives: expected an object"},
        {erase({"lives", "count"}), "data.lives.count: missing"},
        {erase({"lives", "timeToNextLife"}), "data.lives.timeToNextLife: missing"},
        {set({"lives", "timeToNextLife"}, 123), "data.lives.timeToNextLife: expected a text"},
    };
    // With something in every member of the save, even one early write from a refused copy would
    // show up against the snapshot.
    FillRichStore();
    // One snapshot serves all cases, since none of them may change the store.
    const engine::MemoryPrefsStore::Values before = Contents();
    SaveUpdatedListener listener;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Json copy = ValidCopy();
        c.edit(copy);
        rig_.ClearLogs();
        EXPECT_FALSE(PPSaveData::updateSavedData(Reply(copy)));
        EXPECT_EQ(rig_.CountLogs(engine::LogLevel::Error, std::string("Server save rejected: ") + c.fault), 1);
        // Counts the lines of every level, so the reader must stop at the first fault and log
        // nothing beside it.
        EXPECT_EQ(rig_.Logs().size(), 1u) << "one line";
        EXPECT_TRUE(Contents() == before) << "the store is unchanged, key by key";
    }
    // Replies that hold no copy at all: no elements, not an array, an element that is no object,
    // an object without data, and data that is no object.
    for (const Json& reply : {Json::array(), Json::object(), Json::array({1}), Json::array({Json::object()}),
                              Json::array({Json::object({{"data", Json::array()}})})}) {
        SCOPED_TRACE(engine::Dump(reply));
        EXPECT_FALSE(PPSaveData::updateSavedData(reply));
        EXPECT_TRUE(Contents() == before);
    }
    // The one listener was alive through both loops, so this covers every refused reply.
    EXPECT_TRUE(listener.seen.empty());
    // The same copy does read, so the refusals above come from the edits and not from the base
    // copy.
    EXPECT_TRUE(PPSaveData::parseSavedData(Reply(ValidCopy())).has_value());
    EXPECT_TRUE(Contents() == before) << "the parse alone writes nothing";
}

// The batch's commit fails (a fault put into the file, as a full disk would): nothing of the
// copy is stored, and nobody hears of an update.
TEST(SaveRecordOnDisk, ACopyWhoseBatchFailsLeavesTheFileAsItWas) {
    TestRig rig;
    prefs_cases::TempFolder folder;
    const auto path = folder / "prefs.sqlite3";
    // Has to come before the recipes and the fill, so that everything they store goes into the
    // file.
    engine::PrefsStore::Install(std::move(engine::SqlitePrefsStore::Open(path).store));
    testing_support::UseFixtureRecipes();
    FillRichStore();
    // A second connection looks at the file itself, so the comparison does not depend on what the
    // store object reports.
    prefs_cases::RawConnection raw(path);
    // Sorting by key gives both readings the same order, so a plain comparison of the rows is
    // enough.
    const char* rows = R"(SELECT "key", "type", "int", "text" FROM prefs ORDER BY "key")";
    const std::vector<std::string> before = raw.Rows(rows);
    // The last write of the apply is refused.
    raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.\"key\" = 'last_level_attempted' "
             "BEGIN SELECT RAISE(ABORT, 'injected fault'); END");
    SaveUpdatedListener listener;
    EXPECT_FALSE(PPSaveData::updateSavedData(Reply(ValidCopy())));
    EXPECT_TRUE(listener.seen.empty());
    // The writes made before the refused one must be rolled back with it; a partly stored copy
    // would differ in at least the gem balance.
    EXPECT_EQ(raw.Rows(rows), before);
    // The store's own view must agree with the file: still the old balance, not the copy's 40.
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 12'345'678);
    // The same reply goes through once the trigger is gone, which shows that the failed batch was
    // not left open and does not block the next one.
    raw.Exec("DROP TRIGGER refuse");
    EXPECT_TRUE(PPSaveData::updateSavedData(Reply(ValidCopy())));
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 40);
    // Takes the store on the temporary file out of use before the folder goes out of scope. The
    // checks above are EXPECTs, so a failed one does not skip this.
    engine::PrefsStore::Install(nullptr);
}

TEST_F(SaveRecord, FirstLaunchDefaultsWriteExactlyTheirKeys) {
    GameConfiguration config;
    // Differs from the 150 that an empty store reads, so the number must come from the
    // configuration.
    config.InitialGemsAmount = 77;
    EXPECT_FALSE(PPSaveData::isSaveDataInitialized());
    PPSaveData::initializeSaveData(config);
    // Compared as a whole map with typed values: an additional key fails the test just as a
    // missing one does. A new first-launch default therefore has to be added here.
    const engine::MemoryPrefsStore::Values expected = {
        {"currency_conversion", int32_t{1}}, {"music_enabled", int32_t{1}},   {"num_gems", int32_t{77}},
        {"policy_accepted", int32_t{2}},     {"save_data_initialization_status", int32_t{1}},
        {"sound_enabled", int32_t{1}}};
    EXPECT_TRUE(Contents() == expected);
    EXPECT_TRUE(PPSaveData::isSaveDataInitialized());

    SoundSystem::SetSoundEnabled(false);
    SoundSystem::SetMusicEnabled(false);
    // The call does not check the initialization mark itself: a second run writes the defaults
    // over the player's settings again. Callers have to ask isSaveDataInitialized first.
    PPSaveData::initializeSaveData(config);
    EXPECT_TRUE(SoundSystem::IsSoundEnabled());
    EXPECT_EQ(Store().GetInt(SoundSystem::kMusicEnabledKey, 0), 1);
}

TEST_F(SaveRecord, AWipeLeavesOnlyTheDefaultsAndKeepsTheDevice) {
    // Taken before the wipe, to be compared with what is read after it.
    const std::string device = engine::DeviceId::Get();
    FillRichStore();
    PPSocialData::setGuestID("g-1");
    PPSocialData::setFBID("fb-1");
    PPSaveData::resetSavedData(GameConfiguration::Shipped());
    // The same six keys that a first launch writes.
    EXPECT_EQ(Contents().size(), 6u) << "every other key reads its default";
    EXPECT_EQ(PPSocialData::PrivacyPolicyState(), 2);
    EXPECT_TRUE(SoundSystem::IsSoundEnabled());
    EXPECT_EQ(PPSocialData::getGuestID(), "");
    EXPECT_EQ(PPLevelData::getNextLevel(), 1);
    EXPECT_EQ(engine::DeviceId::Get(), device);
    const Json save = PPSaveData::getSavedData();
    EXPECT_EQ(save["goldCoins"], GameConfiguration::Shipped().InitialGemsAmount);
    // True because the wipe writes the first-launch defaults again; a store that was merely
    // emptied would read false.
    EXPECT_EQ(save["customData"]["currencyConversion"], true);
    EXPECT_EQ(engine::Dump(save["recipeUnlocked"]), "[]");
}

// The answer to a social login that found an existing account.
TEST_F(SaveRecord, AReplacementWipesAndStoresTheIdsOnlyForACopyThatReads) {
    FillRichStore();
    PPSocialData::setGuestID("old-guest");
    // Taken after the guest id is set, so the comparison also proves that the old id was kept.
    const engine::MemoryPrefsStore::Values before = Contents();
    Json bad = ValidCopy();
    bad.erase("lives");
    SaveUpdatedListener listener;
    EXPECT_FALSE(PPSaveData::replaceSavedData(Reply(bad), GameConfiguration::Shipped(), "g-2", "fb-2"));
    EXPECT_TRUE(Contents() == before) << "nothing wiped, no id stored";
    EXPECT_TRUE(listener.seen.empty());

    ASSERT_TRUE(PPSaveData::replaceSavedData(Reply(ValidCopy()), GameConfiguration::Shipped(), "g-2", "fb-2"));
    // The listener has been there since before the refused attempt, so both calls together raised
    // one notice, although the second one wipes and then applies.
    EXPECT_EQ(listener.seen, std::vector<std::string>{"no value"});
    EXPECT_EQ(Store().GetString("login_status"), "facebook");
    EXPECT_EQ(PPSocialData::getGuestID(), "g-2");
    EXPECT_EQ(PPSocialData::getFBID(), "fb-2");
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 40);
    // The copy ends at level 2, so the old two stars of level 3 can only be gone through the wipe.
    // A plain update would have kept them, as it keeps level 20 in the case table.
    EXPECT_EQ(PPLevelData::getLevelStars(3), 0) << "the old progress went with the wipe";
    EXPECT_TRUE(RecipeManager::Instance()->GetUnlockedRecipeNames().empty());
    // The copy carries no policy state; the 2 comes from the defaults written during the
    // replacement.
    EXPECT_EQ(PPSocialData::PrivacyPolicyState(), 2);
}
