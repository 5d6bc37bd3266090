/*
 * Converts between the prefs store and the server's save object. On the way out getSavedData asks
 * the other data classes for their values and assembles one object. On the way in a reply is
 * parsed whole first, and only a readable copy reaches writeSavedData, which spreads it over the
 * same classes. updateSavedData writes over the present store, while replaceSavedData wipes it and
 * sets the account ids first; both return true only once their batch has committed.
 * initializeSaveData supplies the defaults after a wipe.
 */
#include "game/data/PPSaveData.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/json/NumberRule.h"
#include "engine/storage/PrefsStore.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPConstants.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/data/PPRewardData.h"
#include "game/data/PPSaveLocal.h"
#include "game/data/PPSocialData.h"
#include "game/data/PrefsAccess.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/OnlineEvents.h"
#include "game/frame/SoundPlayer.h"
#include "game/map/ChapterManager.h"
#include "game/map/RecipeManager.h"

namespace Vorrendal {

using engine::Json;

namespace {

Json Texts(const std::vector<std::string>& texts) {
    Json list = Json::array();
    for (const std::string& text : texts) list.push_back(text);
    return list;
}

// Legacy coins are worth three gems; a server's huge count saturates instead of overflowing.
int Tripled(int coins) { return engine::SaturatingCast<int>(static_cast<int64_t>(coins) * 3); }

}  // namespace

Json PPSaveData::getSavedData() {
    // A thousand reads and more: one transaction for all of them instead of one each.
    engine::PrefsStore::Batch reads;
    Json save = Json::object();
    // The member goldCoins carries the gem balance. Whether writeSavedData takes it as gems or as
    // legacy coins depends on currencyConversion in customData, written at the end.
    save["goldCoins"] = PPEconomyData::getGemsAmount();
    save["adCoins"] = PPEconomyData::getAdCoinsAmount();
    save["numPiggyCoins"] = PPEconomyData::getPiggyBankAmount();

    Json levels = Json::array();
    // Next level 13 means 12 completed levels; next level 1 gives an empty list. Only the exported
    // number is capped below, the stored next level stays as it is.
    int completed = PPLevelData::getNextLevel() - 1;
    // A damaged next level must not build a save of millions of levels the server would refuse.
    if (const int most = ChapterManager().getLastLevelForChapter(ChapterManager::kLastChapter); completed > most) {
        engine::Log::Warning("Stored next level " + std::to_string(completed + 1) + " is past the last level; the save holds " +
                             std::to_string(most));
        completed = most;
    }
    // Levels count from 1 but the list from 0, so entry 0 is level 1. writeSavedData relies on
    // this order, because an entry carries no level number.
    for (int n = 1; n <= completed; ++n) {
        Json level = Json::object();
        level["stars"] = PPLevelData::getLevelStars(n);
        level["score"] = PPLevelData::GetHighScore(n);
        level["goldenPin"] = PPLevelData::getGoldenPinStatusForLevel(n);
        levels.push_back(std::move(level));
    }
    save["levels"] = std::move(levels);

    Json powerUps = Json::object();
    powerUps["colorBomb"] = PPBoosterData::getIGBCount(IGBBubbleType::ColorBomb);
    powerUps["rainbowBubble"] = PPBoosterData::getIGBCount(IGBBubbleType::RainbowBubble);
    powerUps["horizontalBomb"] = PPBoosterData::getIGBCount(IGBBubbleType::HorizontalBomb);
    powerUps["TapAndBlast"] = PPBoosterData::getIGBCount(IGBBubbleType::TapAndBlast);
    powerUps["beam"] = PPBoosterData::getIGBCount(IGBBubbleType::Beam);
    powerUps["hook"] = PPBoosterData::getIGBCount(IGBBubbleType::Hook);
    powerUps["superSwap"] = PPBoosterData::getPGBCount(PGBType::SuperSwap);
    powerUps["extraBubbles"] = PPBoosterData::getPGBCount(PGBType::ExtraBubbles);
    powerUps["chargeFill"] = PPBoosterData::getPGBCount(PGBType::ChargeFill);
    save["powerUps"] = std::move(powerUps);

    Json lives = Json::object();
    lives["count"] = PPLivesData::getLivesCount();
    lives["timeToNextLife"] = PPLivesData::getNextLifeTime();
    save["lives"] = std::move(lives);

    // Shutdown is tested before Instance is called. Without a manager both recipe lists go out
    // empty, while the chest data, which does not use it, is still filled in.
    const RecipeManager* recipes = RecipeManager::IsShuttingDown() ? nullptr : RecipeManager::Instance();
    save["recipeUnlocked"] = Texts(recipes ? recipes->GetUnlockedRecipeNames() : std::vector<std::string>());
    save["chapterReward"] = Texts(PPRewardData::GetUnlockedChapterRewards());
    save["collectionReward"] = Texts(recipes ? recipes->GetCollectionRewardClaimed() : std::vector<std::string>());
    save["claimedRewardFromChapter"] = PPRewardData::createClaimedEndChestRewardDataJson();
    save["customData"] = Json::object({{"currencyConversion", PPSaveLocal::GetCurrencyConversion()}});
    return save;
}

std::optional<SDIUpdatedSaveData> PPSaveData::parseSavedData(const Json& reply) {
    SDIUpdatedSaveData::Parsed parsed = SDIUpdatedSaveData::Parse(engine::Find(engine::At(reply, 0), "data"));
    if (!parsed.record) {
        engine::Log::Error("Server save rejected: " + parsed.fault);
        return std::nullopt;
    }
    for (const std::string& warning : parsed.warnings) engine::Log::Warning("Server save: " + warning);
    return std::move(parsed.record);
}

void PPSaveData::writeSavedData(const SDIUpdatedSaveData& copy) {
    // An unconverted copy with 100 goldCoins becomes 300 gems. A billion coins would make three
    // billion, past the range of a 32-bit int, and ends at 2147483647.
    if (copy.customData.currencyConversion) {
        PPEconomyData::setGemsAmount(copy.goldCoins);
        PPEconomyData::setPiggyBankAmountPP(copy.piggyCoins);
    } else {
        PPEconomyData::setGemsAmount(Tripled(copy.goldCoins));
        PPEconomyData::setPiggyBankAmountPP(Tripled(copy.piggyCoins));
    }
    // Either way the balance is in gems now. Left unset, the next save would call these gems
    // legacy coins, and the restore after it would triple them.
    PPSaveLocal::SetCurrencyConversion();
    // Any legacy balance counts as gems from here on, so coins left in the store would be counted
    // twice.
    PPEconomyData::setGoldCoinsAmount(0);
    PPEconomyData::setAdCoinsAmount(copy.adCoins);

    // With 12 levels in the copy, next and last played level become 13 and, at the end, last
    // attempted becomes 12. A copy without levels starts the player at level 1.
    const int count = static_cast<int>(copy.levels.size());
    PPLevelData::setNextLevel(count + 1);
    PPLevelData::setLastPlayedLevel(count + 1);
    for (int i = 0; i < count; ++i) {
        const SDILevelData& level = copy.levels[static_cast<size_t>(i)];
        PPLevelData::setLevelStars(i + 1, level.stars);
        PPLevelData::SetHighScore(i + 1, level.score);
        // Sets a pin but never clears one, so a pin already stored survives a copy without it
        // unless the store was wiped first.
        if (level.goldenPin) PPLevelData::setGoldenPinStatusForLevel(i + 1);
    }

    const SDIinGameBoosters& igb = copy.inGameBoosters;
    PPBoosterData::setIGBCount(IGBBubbleType::ColorBomb, igb.colorBomb);
    PPBoosterData::setIGBCount(IGBBubbleType::RainbowBubble, igb.rainbowBubble);
    PPBoosterData::setIGBCount(IGBBubbleType::HorizontalBomb, igb.horizontalBomb);
    PPBoosterData::setIGBCount(IGBBubbleType::TapAndBlast, igb.tapAndBlast);
    PPBoosterData::setIGBCount(IGBBubbleType::Beam, igb.beam);
    PPBoosterData::setIGBCount(IGBBubbleType::Hook, igb.hook);
    PPBoosterData::setPGBCount(PGBType::ChargeFill, copy.preGameBoosters.chargefill);
    PPBoosterData::setPGBCount(PGBType::ExtraBubbles, copy.preGameBoosters.extrabubbles);
    PPBoosterData::setPGBCount(PGBType::SuperSwap, copy.preGameBoosters.superswap);

    // The setter ignores the count while unlimited lives run, so a restore during such a grant
    // keeps the stored number.
    PPLivesData::setLivesCount(copy.lives.count);
    PPLivesData::setNextLifeTime(copy.lives.timeToNextLife);

    const RecipeManager* recipes = RecipeManager::IsShuttingDown() ? nullptr : RecipeManager::Instance();
    if (recipes) recipes->UpdateRecipeUnlocks(copy.recipeNames);
    PPRewardData::UpdateUnlockedChapterRewards(copy.chapterRewards);
    if (recipes) recipes->UpdateCollectionRewardClaimed(copy.collectionReward);
    PPRewardData::saveCliamedChestRewardDataFromJson(copy.claimedRewards);
    PPLevelData::setLastLevelAttempted(count);
}

void PPSaveData::applySavedData(const SDIUpdatedSaveData& copy) {
    engine::PrefsStore::Batch batch;
    writeSavedData(copy);
    // The notice waits for the commit so that listeners reading the store find the whole copy
    // there and not a part of it.
    batch.AfterCommit([] {
        OnlineEvents::ESaveDataUpdated.Raise();
        engine::Log::Info("Updated saved data");
    });
}

bool PPSaveData::updateSavedData(const Json& reply) {
    const std::optional<SDIUpdatedSaveData> copy = parseSavedData(reply);
    if (!copy) return false;
    bool stored = false;
    {
        engine::PrefsStore::Batch batch;
        applySavedData(*copy);
        // The flag is declared outside the block because the callback writes to it when the batch
        // ends at the closing brace. It stays false if there is no commit.
        batch.AfterCommit([&stored] { stored = true; });
    }
    return stored;
}

bool PPSaveData::replaceSavedData(const Json& reply, const GameConfiguration& gameConfig, const std::string& guestID,
                                  const std::string& fbID) {
    const std::optional<SDIUpdatedSaveData> copy = parseSavedData(reply);
    if (!copy) return false;
    bool stored = false;
    {
        // In this order the login status ends as the social one.
        engine::PrefsStore::Batch batch;
        // The wipe comes first, since it would delete the ids too. setGuestID then clears the
        // login status that setFBID sets, and the copy goes last so that its balance replaces the
        // initial gems.
        resetSavedData(gameConfig);
        PPSocialData::setGuestID(guestID);
        PPSocialData::setFBID(fbID);
        applySavedData(*copy);
        batch.AfterCommit([&stored] { stored = true; });
    }
    return stored;
}

void PPSaveData::initializeSaveData(const GameConfiguration& gameConfig) {
    // The sound player stores both switches.
    SoundPlayer::SetSoundEnabled(true);
    SoundPlayer::SetMusicEnabled(true);
    PPSocialData::PrivacyPolicyState(2);  // the defaults are written only once the player accepted
    PPEconomyData::setGemsAmount(gameConfig.InitialGemsAmount);
    // The initial amount is already in gems. Without the flag, a save made from it would be
    // tripled on restore.
    PPSaveLocal::SetCurrencyConversion();
    prefs::Store().SetInt(PPConstants::saveDataInitializationStatus, 1);
}

bool PPSaveData::isSaveDataInitialized() { return prefs::Store().GetInt(PPConstants::saveDataInitializationStatus, 0) != 0; }

void PPSaveData::resetSavedData(const GameConfiguration& gameConfig) {
    // Joins the wipe and the defaults, so an interruption between them cannot leave a store that
    // is empty and without defaults.
    engine::PrefsStore::Batch batch;
    prefs::Store().DeleteAll();
    initializeSaveData(gameConfig);
}

}  // namespace Vorrendal
