/*
 * Keeps reward progress as separate keys in the prefs store and translates it to and from the
 * lists of the server save. Chest tiers, recipes and cuisine rewards are flags; the not-read
 * recipes are one joined text, and what a chest gave is one serialized record. Setters used in
 * play, such as SetRecipeUnlock, write first and then raise notices and queue a save, while the
 * restoring methods write without either. Both exports walk the chapters up to SavedChapterCount,
 * and ReadChestKey and ReadClaimedChest take their texts back in.
 */
#include "game/data/PPRewardData.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/json/FieldSerializer.h"
#include "engine/platform/DecimalText.h"
#include "game/data/PPChapterData.h"
#include "game/data/PPConstants.h"
#include "game/data/PPLevelData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/data/PrefsAccess.h"
#include "game/map/ChapterManager.h"
#include "game/map/ClaimedRewardData.h"
#include "game/map/CuisineSO.h"
#include "game/map/RecipeManager.h"
#include "game/map/RecipeSO.h"

namespace Vorrendal {

using prefs::Key;
using prefs::Store;
using ChestTier = PPRewardData::ChestTier;

engine::Notice<> PPRewardData::onCuisineRewardReceived;
engine::Notice<> PPRewardData::onNotReadChanged;
engine::Notice<const std::string&> PPRewardData::CollectionCompleted;
engine::Notice<int, const std::string&> PPRewardData::RewardChestOpened;
engine::Notice<const std::string&> PPRewardData::RecipeUnlocked;

namespace {

// Both exports walk this list, so a tier missing here would never reach the save. ReadChestKey
// holds the matching upper bound of 2 and has to change along with it.
constexpr std::array<ChestTier, 3> kTiers = {ChestTier::WoodenChest, ChestTier::SilverChest, ChestTier::GoldenChest};
std::string ChestKeyText(int chapter, ChestTier tier) {
    return std::to_string(chapter) + ":" + std::to_string(static_cast<int32_t>(tier));
}

std::string OpenedKey(int chapter, ChestTier tier) {
    return PPRewardData::chapterRewardKey + std::to_string(chapter) + ":" + std::string(ToString(tier));
}

// Unlike OpenedKey this puts no colon between chapter and tier name. Changing either form would
// leave values stored under the old keys unread.
std::string ClaimedKey(int chapter, ChestTier tier) {
    return PPConstants::claimedReward_FromChapter + std::to_string(chapter) + std::string(ToString(tier));
}

void QueueSave() {
    // Shutdown is tested before Instance is called, and a null manager is skipped as well. In both
    // cases the value just written stays in the store and only the server save is left out.
    if (PlayerPrefsManager* manager = PlayerPrefsManager::IsShuttingDown() ? nullptr : PlayerPrefsManager::Instance())
        manager->saveData();
}

// Split at ";": the empty text gives one empty entry.
std::vector<std::string> NotReadList() {
    const std::string text = Store().GetString(PPRewardData::recipeReadKey);
    std::vector<std::string> entries;
    size_t start = 0;
    // Each turn takes the text before the next separator and steps one past it; what follows the
    // last separator is added after the loop. So ";A;B" gives an empty entry, "A" and "B".
    for (size_t at; (at = text.find(';', start)) != std::string::npos; start = at + 1)
        entries.push_back(text.substr(start, at - start));
    entries.push_back(text.substr(start));
    return entries;
}

bool Holds(const std::vector<std::string>& entries, std::string_view id) {
    return std::ranges::find(entries, id) != entries.end();
}

}  // namespace

// ---- Chest tiers ----

void PPRewardData::SetChestTierOpened(int chapterNumber, ChestTier tier, bool status) {
    prefs::SetFlag(OpenedKey(chapterNumber, tier), status);
    // Raised after the flag is stored, so a listener that asks GetChestTierOpened gets true. A
    // call with true raises it even when the tier was open before.
    if (status) RewardChestOpened.Raise(chapterNumber, std::string(ToString(tier)));
    QueueSave();
}

bool PPRewardData::GetChestTierOpened(int chapterNumber, ChestTier tier) {
    return prefs::GetFlag(OpenedKey(chapterNumber, tier));
}

int PPRewardData::SavedChapterCount() {
    // No chest lies past the last chapter; a damaged count must not stall the frame.
    const int reached = ChapterManager().getChapterNumberForLevel(PPLevelData::getNextLevel());
    // With a known count of 4 and a next level in chapter 6 this gives 6. Taking the larger value
    // before clamping keeps both sources within 0 to kLastChapter.
    return std::clamp(std::max(PPChapterData::GetChapterCount(), reached), 0, ChapterManager::kLastChapter);
}

std::vector<std::string> PPRewardData::GetUnlockedChapterRewards() {
    std::vector<std::string> opened;
    const int chapters = SavedChapterCount();
    for (int c = 1; c <= chapters; ++c)
        for (ChestTier tier : kTiers)
            if (GetChestTierOpened(c, tier)) opened.push_back(ChestKeyText(c, tier));
    return opened;
}

void PPRewardData::UpdateUnlockedChapterRewards(const std::vector<std::string>& saveData) {
    for (const std::string& text : saveData) {
        // Flags are only set here: a tier absent from the list keeps what the store holds, so the
        // result is a union with earlier progress unless the store was wiped first.
        if (const std::optional<ChestKey> chest = ReadChestKey(text))
            prefs::SetFlag(OpenedKey(chest->chapter, chest->tier), true);
        else
            engine::Log::Warning("Skipping a chapter reward that names no chest");
    }
}

std::optional<PPRewardData::ChestKey> PPRewardData::ReadChestKey(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<int32_t> chapter = engine::DecimalText::ParseInt32(text.substr(0, colon));
    const std::optional<int32_t> tier = engine::DecimalText::ParseInt32(text.substr(colon + 1));
    // The number is checked before the cast, so no tier outside 0 to 2 leaves here. "12:2" gives
    // chapter 12 and tier number 2; "0:1", "3:3" and "3" give none.
    if (!chapter || !tier || *chapter < 1 || *tier < 0 || *tier > 2) return std::nullopt;
    return ChestKey{*chapter, static_cast<ChestTier>(*tier)};
}

// ---- Recipes ----

void PPRewardData::SetRecipeUnlock(const RecipeSO& recipe, bool status) {
    SetRecipeUnlockPP(recipe.name, status);
    if (!status) return;
    // The flag and the not-read mark are both stored before RecipeUnlocked goes out, so its
    // listeners read the new state.
    SetRecipeNotRead(recipe.name, true);
    RecipeUnlocked.Raise(recipe.name);
    // A recipe without a cuisine skips this. Nothing here remembers an earlier completion, so
    // unlocking a recipe again in a complete cuisine raises the notice again.
    if (const CuisineSO* cuisine = recipe.cuisine(); cuisine && cuisine->Completed())
        CollectionCompleted.Raise(cuisine->name);
    QueueSave();
}

void PPRewardData::SetRecipeUnlockPP(const std::string& id, bool status) { prefs::SetFlag(Key(recipeUnlockKey, id), status); }

bool PPRewardData::GetRecipeUnlock(const std::string& id) { return prefs::GetFlag(Key(recipeUnlockKey, id)); }

void PPRewardData::SetRecipeNotRead(const std::string& id, bool value) {
    std::vector<std::string> entries = NotReadList();
    if (value) {
        // An id already listed is not added twice, which lets the single erase below remove it
        // fully. The id must not contain ";", or it would be read back as two entries.
        if (!Holds(entries, id)) entries.push_back(id);
    } else if (const auto it = std::ranges::find(entries, id); it != entries.end()) {
        entries.erase(it);
    }
    std::string joined;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) joined += ';';
        joined += entries[i];
    }
    Store().SetString(recipeReadKey, joined);
    onNotReadChanged.Raise();
}

bool PPRewardData::GetRecipeNotRead(const std::string& id) { return Holds(NotReadList(), id); }

// More than one, because an empty list still reads as one empty entry. A first recipe "A" is
// stored as ";A", two entries, and removing it brings back the empty text.
bool PPRewardData::GetAnyRecipeNotRead() { return NotReadList().size() > 1; }

bool PPRewardData::GetCuisineNotRead(const std::string& id) {
    const RecipeManager* manager = RecipeManager::Instance();
    const CuisineSO* cuisine = manager ? manager->FindCuisine(id) : nullptr;
    if (!cuisine) return false;
    const std::vector<std::string> entries = NotReadList();
    return std::ranges::any_of(cuisine->recipes, [&](const RecipeSO& recipe) { return Holds(entries, recipe.name); });
}

// ---- Cuisine collection rewards ----

void PPRewardData::setCuisineRewardReceived(const std::string& id, bool status) {
    setCuisineRewardReceivedPP(id, status);
    QueueSave();
    onCuisineRewardReceived.Raise();
}

void PPRewardData::setCuisineRewardReceivedPP(const std::string& id, bool status) {
    prefs::SetFlag(Key(CuisineRewardReceived, id), status);
}

bool PPRewardData::getCuisineRewardReceived(const std::string& id) { return prefs::GetFlag(Key(CuisineRewardReceived, id)); }

// ---- Claimed chest rewards ----

void PPRewardData::saveClaimedEndChestRewardData(int chapternumber, ChestTier chestTier,
                                                 const std::vector<ChapterData::Reward>& claimedReward) {
    Store().SetString(ClaimedKey(chapternumber, chestTier), engine::FieldsToText(claimedRewardData{claimedReward}));
}

namespace {

// The stored record of a claimed tier; none when nothing is stored. Only this class writes the
// text, so one that does not read is damage and counts as nothing, with a warning.
std::optional<claimedRewardData> StoredClaim(int chapter, ChestTier tier) {
    const std::string text = Store().GetString(ClaimedKey(chapter, tier));
    if (text.empty()) return std::nullopt;
    claimedRewardData record;
    if (const engine::FieldProblems problems = engine::FieldsFromText(text, record); !problems.empty()) {
        engine::Log::Warning("Stored rewards of chapter " + std::to_string(chapter) + " " + std::string(ToString(tier)) +
                             " do not read (" + problems.front() + "); skipped");
        return std::nullopt;
    }
    return record;
}

}  // namespace

std::vector<ChapterData::Reward> PPRewardData::getSavedClaimedRewardData(int chapternumber, ChestTier chestTier) {
    std::optional<claimedRewardData> record = StoredClaim(chapternumber, chestTier);
    return record ? std::move(record->claimedRewardArray) : std::vector<ChapterData::Reward>();
}

engine::Json PPRewardData::createClaimedEndChestRewardDataJson() {
    engine::Json list = engine::Json::array();
    const int chapters = SavedChapterCount();
    for (int c = 1; c <= chapters; ++c) {
        for (ChestTier tier : kTiers) {
            const std::optional<claimedRewardData> record = StoredClaim(c, tier);
            // A record that reads but holds no rewards still gets an element; only chests without
            // a readable record are left out.
            if (!record) continue;
            engine::Json element = engine::Json::object();
            // The record's wrapper is dropped here, so an element looks like {"3:1": [...]}.
            // ReadClaimedChest puts the wrapper back before it reads the rewards.
            element[ChestKeyText(c, tier)] = engine::FieldsToJson(*record)["claimedRewardArray"];
            list.push_back(std::move(element));
        }
    }
    return list;
}

void PPRewardData::saveCliamedChestRewardDataFromJson(const engine::Json& jsonList) {
    if (!jsonList.is_array()) return;
    for (const engine::Json& element : jsonList) {
        std::string fault;
        if (std::optional<ClaimedChest> claimed = ReadClaimedChest(element, fault))
            saveClaimedEndChestRewardData(claimed->chest.chapter, claimed->chest.tier, claimed->rewards);
        else
            engine::Log::Warning("Skipping claimed chest rewards: " + fault);
    }
}

std::optional<PPRewardData::ClaimedChest> PPRewardData::ReadClaimedChest(const engine::Json& element,
                                                                          std::string& fault) {
    // The emptiness test has to come first, since begin() of an empty object refers to no member.
    if (!element.is_object() || element.empty()) {
        fault = "not an object with a member";
        return std::nullopt;
    }
    // Only the first member counts.
    const auto first = element.begin();
    const std::optional<ChestKey> chest = ReadChestKey(first.key());
    if (!chest) {
        fault = "its member names no chest";
        return std::nullopt;
    }
    if (!first.value().is_array()) {
        fault = "its rewards are not a list";
        return std::nullopt;
    }
    claimedRewardData record;
    // The bare list is wrapped under the record's field name so that the field serializer can
    // check it. One problem rejects the whole element, not just the reward that has it.
    if (const engine::FieldProblems problems =
            engine::FieldsFromJson(engine::Json::object({{"claimedRewardArray", first.value()}}), record);
        !problems.empty()) {
        fault = "its rewards do not read (" + problems.front() + ")";
        return std::nullopt;
    }
    ClaimedChest claimed{*chest, std::move(record.claimedRewardArray)};
    return claimed;
}

}  // namespace Vorrendal
