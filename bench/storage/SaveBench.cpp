// The server save of a well-played store: 300 levels, 40 recipes unlocked and every chest of 20
// chapters opened and claimed.
//
// Building it (the save window does it at most once a second, on the main thread) on the SQLite
// store and on the memory store in the same run. Goal: under 5 ms on SQLite.
// Applying the matching server copy in one batch, against committing each of its writes on its
// own, measured in the same run: the counter "times faster batched". Goal: the batch under 50 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/support/BenchStore.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPChapterData.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPRewardData.h"
#include "game/data/PPSaveData.h"
#include "game/data/PPSaveLocal.h"
#include "game/map/RecipeManager.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using bench_support::StoreKind;
using Clock = std::chrono::steady_clock;

constexpr int kLevels = 300;
constexpr int kCuisines = 4;
constexpr int kRecipesPerCuisine = 10;
constexpr int kChapters = 20;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The rig (for the services), the store made current, and the progress in it.
class PlayedGame {
public:
    explicit PlayedGame(StoreKind kind) : store_(kind) {
        engine::Log::SetEnabled(false);
        if (!store_.Get()) return;
        store_.Install();
        RecipeManager* book = RecipeManager::Instance();
        for (int c = 0; c < kCuisines; ++c) {
            CuisineSO cuisine{"Cuisine " + std::to_string(c), 1, {}};
            for (int r = 0; r < kRecipesPerCuisine; ++r)
                cuisine.recipes.push_back(RecipeSO{"Recipe " + std::to_string(c) + "-" + std::to_string(r), false,
                                                   static_cast<Rarity>(r % 3)});
            book->recipeData.push_back(std::move(cuisine));
        }
        Fill();
    }
    bool Ok() const { return store_.Get() != nullptr; }

    void Fill() {
        engine::PrefsStore::Batch batch;
        PPEconomyData::setGemsAmount(4321);
        PPEconomyData::setPiggyBankAmountPP(90);
        PPSaveLocal::SetCurrencyConversion();
        PPChapterData::SetChapterCount(kChapters);
        PPLevelData::setNextLevel(kLevels + 1);
        for (int n = 1; n <= kLevels; ++n) {
            PPLevelData::setLevelStars(n, 1 + n % 3);
            PPLevelData::SetHighScore(n, 1000 + 37 * n);
            if (n % 4 == 0) PPLevelData::setGoldenPinStatusForLevel(n);
        }
        for (int b = 0; b < 6; ++b) PPBoosterData::setIGBCount(static_cast<IGBBubbleType>(b), b + 1);
        for (int b = 0; b < 3; ++b) PPBoosterData::setPGBCount(static_cast<PGBType>(b), b + 2);
        for (const CuisineSO& cuisine : RecipeManager::Instance()->recipeData)
            for (const RecipeSO& recipe : cuisine.recipes) PPRewardData::SetRecipeUnlockPP(recipe.name, true);
        PPRewardData::setCuisineRewardReceivedPP("Cuisine 0", true);
        const std::vector<ChapterData::Reward> rewards = {
            {ChapterData::RewardType::Gems, ChapterData::BoosterType::None, IGBBubbleType::ColorBomb,
             PGBType::ExtraBubbles, 50, ""},
            {ChapterData::RewardType::Booster, ChapterData::BoosterType::InGameBooster, IGBBubbleType::Beam,
             PGBType::ExtraBubbles, 2, ""},
            {ChapterData::RewardType::Recipe, ChapterData::BoosterType::None, IGBBubbleType::ColorBomb,
             PGBType::ExtraBubbles, 1, "Recipe 1-3"},
        };
        for (int c = 1; c <= kChapters; ++c)
            for (int t = 0; t < 3; ++t) {
                const auto tier = static_cast<ChapterRewards::ChestTier>(t);
                engine::PrefsStore::Current().SetInt(
                    "ChapterRewards" + std::to_string(c) + ":" + std::string(ToString(tier)), 1);
                PPRewardData::saveClaimedEndChestRewardData(c, tier, rewards);
            }
    }

private:
    testing_support::TestRig rig_;
    bench_support::BenchStore store_;
};

void BM_BuildSave(benchmark::State& state, StoreKind kind) {
    PlayedGame game(kind);
    if (!game.Ok()) return state.SkipWithError("the store did not open");
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string save = engine::DumpWire(PPSaveData::getSavedData());
        bytes = save.size();
        benchmark::DoNotOptimize(save.data());
    }
    state.counters["save_bytes"] = static_cast<double>(bytes);
    state.counters["goal_ms"] = 5;
}

// The copy the server would send back for the played store, read once.
SDIUpdatedSaveData MatchingCopy() {
    const engine::Json sent = *engine::ParseJson(engine::DumpWire(PPSaveData::getSavedData())).value;
    return *PPSaveData::parseSavedData(engine::Json::array({engine::Json::object({{"data", sent}})}));
}

void BM_ApplyCopy(benchmark::State& state) {
    PlayedGame game(StoreKind::Sqlite);
    if (!game.Ok()) return state.SkipWithError("the store did not open");
    const SDIUpdatedSaveData copy = MatchingCopy();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) PPSaveData::applySavedData(copy);
    const double batchedMs = Ms(Clock::now() - start) / static_cast<double>(state.iterations());
    // The same writes, each committed on its own, the same number of times.
    const Clock::time_point begin = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) PPSaveData::writeSavedData(copy);
    const double eachMs = Ms(Clock::now() - begin) / static_cast<double>(state.iterations());
    state.counters["batched_ms"] = batchedMs;
    state.counters["each_committed_ms"] = eachMs;
    state.counters["times faster batched"] = batchedMs > 0 ? eachMs / batchedMs : 0;
    state.counters["goal_ms"] = 50;
}

BENCHMARK_CAPTURE(BM_BuildSave, sqlite, StoreKind::Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BuildSave, memory, StoreKind::Memory)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time: a commit waits on the file system, not only on the CPU.
BENCHMARK(BM_ApplyCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
