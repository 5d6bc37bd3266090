/*
 * Judges each goal against the attempt's state and picks the text for a lost level. Goals store no
 * progress, so every answer is worked out afresh from the grid, the collected counts or the bird's
 * row.
 */
#include "game/play/LevelGoal.h"

#include "engine/core/Log.h"
#include "game/board/GameState.h"
#include "game/board/Level.h"
#include "game/play/GoalCounts.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Goals: ");

// A state without a grid is a set-up fault; the grid goals then read as unmet rather than won.
const GoalCounts::Tiles* GridOf(const GameState& state) {
    if (state.level) return &state.level->Tiles;
    kLog.Error("the game state has no level");
    return nullptr;
}

// Gives 0 for a missing grid as well as for a cleared one, so the win checks test GridOf first.
int32_t ColorBubblesLeft(const GameState& state) {
    const GoalCounts::Tiles* tiles = GridOf(state);
    return tiles ? GoalCounts::ColorBubbles(*tiles) : 0;
}

ContinuePopupTexts NearOrFar(bool near, const std::string& nearDescription, const char* farHeader,
                             const char* farDescription) {
    if (near) return {"So Close!", nearDescription};
    return {farHeader, farDescription};
}

std::string Only(int32_t n, const char* what) { return "Only " + std::to_string(n) + " " + what + " remaining"; }

}  // namespace

bool ClearBubblesGoal::IsComplete(const GameState& state) const {
    return GridOf(state) && ColorBubblesLeft(state) == 0;
}

ContinuePopupTexts ClearBubblesGoal::getContinuePopupText(const GameState& state) const {
    const int32_t n = ColorBubblesLeft(state);
    // 30 bubbles left still count as close; 31 give the far text.
    return NearOrFar(n <= 30, Only(n, "bubbles"), "Out Of Bubbles", "You failed to clear all the bubbles");
}

// A timer level is won the same way as a clear level; only the board's descent differs.
bool TimerGoal::IsComplete(const GameState& state) const {
    return GridOf(state) && ColorBubblesLeft(state) == 0;
}

ContinuePopupTexts TimerGoal::getContinuePopupText(const GameState& state) const {
    const GoalCounts::Tiles* tiles = GridOf(state);
    const int32_t n = tiles ? GoalCounts::LowestOccupiedRow(*tiles) : 0;
    // The row index starts at 0, hence the added 1: lowest row 9 reads "Only 10 rows remaining".
    return NearOrFar(n <= 9, Only(n + 1, "rows"), "Bottom Reached", "You failed to clear bubbles fast enough");
}

bool CollectCollectablesGoal::IsComplete(const GameState& state) const {
    // Collecting more than the amount also wins.
    return state.Collected(collectibleType) >= Amount;
}

ContinuePopupTexts CollectCollectablesGoal::getContinuePopupText(const GameState& state) const {
    const int32_t n = Amount - state.Collected(collectibleType);
    // With 10 wanted and 7 collected, 3 remain and the near text shows.
    return NearOrFar(n <= 3, Only(n, "recipes"), "Out Of Bubbles", "You failed to collect all the recipes");
}

// Row 0 is the top, so the row number is also the distance left and needs no added 1 in the text
// below.
bool BirdEscapeGoal::IsComplete(const GameState& state) const { return state.birdRow == 0; }

ContinuePopupTexts BirdEscapeGoal::getContinuePopupText(const GameState& state) const {
    const int32_t n = state.birdRow;
    return NearOrFar(n <= 9, Only(n, "rows"), "Out of Bubbles", "You failed to reach the top");
}

}  // namespace Vorrendal
