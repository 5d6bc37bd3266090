// The stored rewards with the fixture's two cuisines: the not-read list, the notices of unlocks,
// claims and opened chests in their order against the queued save, and the chest members of the
// server save out and back in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/storage/PrefsStore.h"
#include "game/data/PPChapterData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPRewardData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/map/ChapterManager.h"
#include "tests/support/RecipeFixture.h"
#include "tests/support/TestRig.h"

using namespace Vorrendal;
using testing_support::TestRig;
using Tier = ChapterRewards::ChestTier;

namespace {

engine::PrefsStore& Store() { return engine::PrefsStore::Current(); }

// Every notice of the rewards, as one journal, each with the save requests made before it.
class RewardJournal {
public:
    // The handlers keep a pointer to this journal, so it must stay where it was built until they
    // are removed.
    RewardJournal() {
        tokens_[0] = PPRewardData::onNotReadChanged.Add([this] { Note("not read changed"); });
        tokens_[1] = PPRewardData::RecipeUnlocked.Add([this](const std::string& name) { Note("unlocked " + name); });
        tokens_[2] = PPRewardData::CollectionCompleted.Add([this](const std::string& name) { Note("completed " + name); });
        tokens_[3] = PPRewardData::onCuisineRewardReceived.Add([this] { Note("cuisine reward"); });
        tokens_[4] = PPRewardData::RewardChestOpened.Add(
            [this](int chapter, const std::string& tier) { Note("chest " + std::to_string(chapter) + " " + tier); });
    }
    // The notices are static and outlive the test. A handler left behind would write into a
    // destroyed journal at the next raise.
    ~RewardJournal() {
        PPRewardData::onNotReadChanged.Remove(tokens_[0]);
        PPRewardData::RecipeUnlocked.Remove(tokens_[1]);
        PPRewardData::CollectionCompleted.Remove(tokens_[2]);
        PPRewardData::onCuisineRewardReceived.Remove(tokens_[3]);
        PPRewardData::RewardChestOpened.Remove(tokens_[4]);
    }
    // The entries since the last take, and "save" where the number of save requests grew.
    std::vector<std::string> Take() {
        // Saves are noticed only when something is noted, so an empty entry is added to bring in
        // those queued after the last notice. It is taken off again below, which leaves a trailing
        // "save" as the last line.
        Note("");
        std::vector<std::string> out;
        out.swap(lines_);
        if (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    }

private:
    // Compares the request count with the number already seen and writes one "save" per new
    // request ahead of the notice. This is how the journal shows which came first, although saves
    // raise no notice of their own.
    void Note(const std::string& what) {
        const int saves = PlayerPrefsManager::Instance()->saveRequestCount();
        for (; seenSaves_ < saves; ++seenSaves_) lines_.push_back("save");
        lines_.push_back(what);
    }

    engine::NoticeToken tokens_[5] = {};
    std::vector<std::string> lines_;
    // Starts from zero, so a save requested before the journal existed would appear at its first
    // entry.
    int seenSaves_ = 0;
};

class Rewards : public ::testing::Test {
protected:
    Rewards() : recipes_(testing_support::UseFixtureRecipes()) {}
    // The name must be one of the fixture's recipes, since the result is used without a check.
    const RecipeSO& Recipe(const char* name) { return *recipes_.FindRecipe(name); }

    // The order of these members matters: the rig has to stand before the recipes are set up and
    // the journal listens. They are destroyed in reverse, so the journal stops listening while the
    // rest is still there.
    TestRig rig_;
    RecipeManager& recipes_;
    RewardJournal journal_;
};

}  // namespace

// The list is one text with names joined by semicolons. Adding to an empty list still puts the
// separator first, which gives ";Pasta" and not "Pasta".
TEST_F(Rewards, TheNotReadListKeepsItsLeadingEmptyEntryAndRaisesOnEveryWrite) {
    EXPECT_FALSE(PPRewardData::GetAnyRecipeNotRead());
    PPRewardData::SetRecipeNotRead("Pasta", true);
    EXPECT_EQ(Store().GetString("RecipeRead"), ";Pasta");
    EXPECT_TRUE(PPRewardData::GetAnyRecipeNotRead());
    // A name already in the list is not added again, but the notice is raised all the same.
    PPRewardData::SetRecipeNotRead("Pasta", true);
    PPRewardData::SetRecipeNotRead("Sushi", true);
    EXPECT_EQ(Store().GetString("RecipeRead"), ";Pasta;Sushi");
    EXPECT_TRUE(Recipe("Sushi").NotRead());
    EXPECT_FALSE(Recipe("Pizza").NotRead());
    // A cuisine counts as not read as long as one of its recipes is in the list; here Pasta stands
    // for Italian.
    EXPECT_TRUE(recipes_.FindCuisine("Italian")->NotRead());
    EXPECT_TRUE(PPRewardData::GetCuisineNotRead("Japanese"));

    Recipe("Pasta").NotRead(false);
    PPRewardData::SetRecipeNotRead("Pizza", false);  // not in the list: unchanged, still raised
    EXPECT_EQ(Store().GetString("RecipeRead"), ";Sushi");
    EXPECT_FALSE(PPRewardData::GetCuisineNotRead("Italian"));
    PPRewardData::SetRecipeNotRead("Sushi", false);
    // Removing the last name also removes the leading separator, so the text is truly empty and
    // the "any" query turns false.
    EXPECT_EQ(Store().GetString("RecipeRead"), "");
    EXPECT_FALSE(PPRewardData::GetAnyRecipeNotRead());
    // Six writes were made: three that add, of which one was a repeat, and three that remove, of
    // which one found nothing.
    EXPECT_EQ(journal_.Take(), std::vector<std::string>(6, "not read changed")) << "no save for the list";

    rig_.ClearLogs();
    // An unknown cuisine gives false and a log entry.
    EXPECT_FALSE(PPRewardData::GetCuisineNotRead("Nowhere"));
    EXPECT_EQ(rig_.CountLogs("Recipes: no cuisine Nowhere"), 1);
}

TEST_F(Rewards, AnUnlockMarksNotReadRaisesItsNoticesAndThenQueuesTheSave) {
    Recipe("Pasta").Unlocked(true);
    // The save comes last, after the recipe has joined the not-read list, so what is queued
    // includes everything the unlock changed.
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"not read changed", "unlocked Pasta", "save"}));
    EXPECT_TRUE(Recipe("Pasta").Unlocked());
    EXPECT_EQ(Store().GetInt("RecipeUnlockedPasta", -1), 1);
    EXPECT_FALSE(recipes_.FindCuisine("Italian")->Completed());

    Recipe("Pizza").Unlocked(true);
    // Throws away the entries of the Pizza unlock so that the next take shows Tiramisu alone.
    journal_.Take();
    Recipe("Tiramisu").Unlocked(true);  // the last of Italian
    // The completion notice follows the unlock that caused it and still comes before the one save.
    EXPECT_EQ(journal_.Take(),
              (std::vector<std::string>{"not read changed", "unlocked Tiramisu", "completed Italian", "save"}));
    EXPECT_TRUE(recipes_.FindCuisine("Italian")->Completed());
    EXPECT_EQ(Store().GetString("RecipeRead"), ";Pasta;Pizza;Tiramisu");

    // Locking writes 0 and does not delete the key. The name is not taken off the not-read list,
    // so the recipe can be locked and not read at once.
    Recipe("Tiramisu").Unlocked(false);
    EXPECT_EQ(Store().GetInt("RecipeUnlockedTiramisu", -1), 0);
    EXPECT_TRUE(journal_.Take().empty()) << "a lock raises nothing and queues no save";
    EXPECT_TRUE(Recipe("Tiramisu").NotRead()) << "and leaves the not-read list";
}

TEST_F(Rewards, ACuisineClaimQueuesTheSaveBeforeItsNoticeAndAChestRaisesBeforeTheSave) {
    recipes_.FindCuisine("Japanese")->RewardClaimed(true);
    // The reverse of a chest: a listener to this notice finds the save already requested.
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"save", "cuisine reward"}));
    EXPECT_TRUE(recipes_.FindCuisine("Japanese")->RewardClaimed());
    EXPECT_EQ(Store().GetInt("cuisine_reward_Japanese", -1), 1);

    PPRewardData::SetChestTierOpened(3, Tier::SilverChest, true);
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"chest 3 SilverChest", "save"}));
    EXPECT_EQ(Store().GetInt("ChapterRewards3:SilverChest", -1), 1);
    // Closing a chest again queues a save but tells no listener.
    PPRewardData::SetChestTierOpened(3, Tier::SilverChest, false);
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"save"}));
    EXPECT_FALSE(PPRewardData::GetChestTierOpened(3, Tier::SilverChest));
}

TEST_F(Rewards, OpenedAndClaimedChestsLeaveUpToTheCountOrTheReachedChapter) {
    // The two entries differ in every way that matters to the format: one has a large quantity and
    // no recipe name, the other a quantity of one and a name.
    const std::vector<ChapterData::Reward> rewards = {
        {ChapterData::RewardType::Gems, ChapterData::BoosterType::None, IGBBubbleType::ColorBomb, PGBType::ExtraBubbles,
         10'000'000, ""},
        {ChapterData::RewardType::Recipe, ChapterData::BoosterType::None, IGBBubbleType::ColorBomb,
         PGBType::ExtraBubbles, 1, "Pizza"},
    };
    // The opened mark and the contents are stored separately, so both are needed for a chest to
    // show up in the two lists below.
    const auto open = [&](int chapter, Tier tier) {
        PPRewardData::SetChestTierOpened(chapter, tier, true);
        PPRewardData::saveClaimedEndChestRewardData(chapter, tier, rewards);
    };
    // Opened out of chapter order on purpose, as both lists are expected in rising order. In the
    // keys the wooden chest is 0, the silver 1 and the golden 2.
    open(11, Tier::SilverChest);
    open(14, Tier::WoodenChest);
    open(2, Tier::GoldenChest);
    // The expectations below rest on this count.
    ASSERT_EQ(PPChapterData::GetChapterCount(), 11);
    const auto members = [] {
        std::vector<std::string> names;
        // Each element is an object with a single member whose name is the chest's key.
        for (const engine::Json& element : PPRewardData::createClaimedEndChestRewardDataJson())
            names.push_back(element.begin().key());
        return names;
    };

    // Chapters are listed up to the larger of the chapter count and the reached chapter. Here that
    // is the larger of 11 and 5, so chapter 14 is left out although its chest is open.
    PPLevelData::setNextLevel(60);  // chapter 5
    EXPECT_EQ(PPRewardData::GetUnlockedChapterRewards(), (std::vector<std::string>{"2:2", "11:1"}));
    EXPECT_EQ(members(), (std::vector<std::string>{"2:2", "11:1"}));

    // Three levels into chapter 14, the limit rises from 11 to 14 and the chest appears.
    PPLevelData::setNextLevel(ChapterManager().getFirstLevelForChapter(14) + 3);
    EXPECT_EQ(PPRewardData::GetUnlockedChapterRewards(), (std::vector<std::string>{"2:2", "11:1", "14:0"}));
    EXPECT_EQ(members(), (std::vector<std::string>{"2:2", "11:1", "14:0"}));
    const engine::Json element = PPRewardData::createClaimedEndChestRewardDataJson()[1];
    // Enum values travel as numbers, and the ten million is written in exponent form, which the
    // way back has to read as a whole number.
    EXPECT_EQ(engine::DumpWire(element),
              R"({"11:1":[{"rewardType":5,"boosterType":0,"igbBooster":0,"pgbBooster":0,"quantity":1E+07,"recipeName":""},)"
              R"({"rewardType":1,"boosterType":0,"igbBooster":0,"pgbBooster":0,"quantity":1,"recipeName":"Pizza"}]})");

    // Back in, as the server returns it, into a fresh store.
    const engine::Json sent = *engine::ParseJson(engine::DumpWire(PPRewardData::createClaimedEndChestRewardDataJson())).value;
    // Must be read before the store is emptied, as it is built from what the store holds.
    const std::vector<std::string> opened = PPRewardData::GetUnlockedChapterRewards();
    Store().DeleteAll();
    // Clears the notices and saves left by opening the chests, so that the next take covers the
    // restore alone.
    journal_.Take();
    // The list brings back the opened marks, the call after it the contents. Neither does the work
    // of the other.
    PPRewardData::UpdateUnlockedChapterRewards(opened);
    PPRewardData::saveCliamedChestRewardDataFromJson(sent);
    EXPECT_TRUE(journal_.Take().empty()) << "restores raise nothing and queue no save";
    EXPECT_TRUE(PPRewardData::GetChestTierOpened(14, Tier::WoodenChest));
    EXPECT_TRUE(PPRewardData::GetChestTierOpened(2, Tier::GoldenChest));
    EXPECT_FALSE(PPRewardData::GetChestTierOpened(2, Tier::WoodenChest));
    EXPECT_EQ(PPRewardData::getSavedClaimedRewardData(11, Tier::SilverChest), rewards) << "10,000,000 survives";
    // A chest with no stored contents gives an empty list.
    EXPECT_TRUE(PPRewardData::getSavedClaimedRewardData(11, Tier::GoldenChest).empty());
}

TEST_F(Rewards, AChestRestoredByItsNumbersIsStoredUnderItsTierName) {
    const engine::Json sent = *engine::ParseJson(
        R"([{"5:2":[{"rewardType":2,"boosterType":1,"igbBooster":3,"pgbBooster":0,"quantity":2,"recipeName":""}]}])").value;
    // The numbers 0 and 2 become the wooden and golden chests. Silver, between them, must stay
    // closed, which shows that a tier does not open the lower ones.
    PPRewardData::UpdateUnlockedChapterRewards({"2:0", "2:2"});
    PPRewardData::saveCliamedChestRewardDataFromJson(sent);
    EXPECT_TRUE(PPRewardData::GetChestTierOpened(2, Tier::WoodenChest));
    EXPECT_FALSE(PPRewardData::GetChestTierOpened(2, Tier::SilverChest));
    EXPECT_TRUE(PPRewardData::GetChestTierOpened(2, Tier::GoldenChest));
    // The key ends in the tier's name although the server sent "5:2", and the array is wrapped in
    // an object. Contents saved on the device and contents restored from the server are thus found
    // by the same read.
    EXPECT_EQ(Store().GetString("claimed_reward_from_chapter5GoldenChest"),
              R"({"claimedRewardArray":[{"rewardType":2,"boosterType":1,"igbBooster":3,"pgbBooster":0,"quantity":2,"recipeName":""}]})");
    const std::vector<ChapterData::Reward> read = PPRewardData::getSavedClaimedRewardData(5, Tier::GoldenChest);
    ASSERT_EQ(read.size(), 1u);
    // The numbers of the server turn back into enum values; 3 is this one.
    EXPECT_EQ(read[0].igbBooster, IGBBubbleType::TapAndBlast);
    EXPECT_EQ(read[0].quantity, 2);
    EXPECT_TRUE(journal_.Take().empty());
}

// The chapter must be at least 1 and the tier 0 to 2. Signs, spaces, missing parts and a second
// colon are refused, and so is 99999999999, which does not fit a 32-bit int. A refused text gives
// no key at all, so it can't be mistaken for a real chest.
TEST(ChestKeys, OnlyTwoDecimalIntsAroundOneColonNameAChest) {
    struct Case {
        const char* text;
        bool reads;
        int chapter;
        int tier;
    };
    for (const Case& c : {Case{"5:2", true, 5, 2}, Case{"1:0", true, 1, 0}, Case{"214:1", true, 214, 1},
                          Case{"0:1", false, 0, 0}, Case{"-3:1", false, 0, 0}, Case{"3:3", false, 0, 0}, Case{"3:-1", false, 0, 0},
                          Case{"3", false, 0, 0}, Case{"3:1:1", false, 0, 0}, Case{"a:1", false, 0, 0}, Case{" 3:1", false, 0, 0},
                          Case{"3:", false, 0, 0}, Case{":1", false, 0, 0}, Case{"", false, 0, 0}, Case{"99999999999:1", false, 0, 0}}) {
        SCOPED_TRACE(c.text);
        const auto key = PPRewardData::ReadChestKey(c.text);
        ASSERT_EQ(key.has_value(), c.reads);
        // In the refused cases the zeros in the table are only fillers and are not compared.
        if (!key) continue;
        EXPECT_EQ(key->chapter, c.chapter);
        EXPECT_EQ(static_cast<int>(key->tier), c.tier);
    }
}
