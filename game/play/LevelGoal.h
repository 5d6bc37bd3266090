#pragma once
// A level's objectives, as content records listed in the level record. The first goal's kind is
// the level's mode. The records are shared read-only by every attempt; progress lives in the
// attempt's game state, which every check reads.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/board/CollectableBubbleType.h"

namespace Vorrendal {

class GameState;

enum class LevelObjectiveType : int32_t { ClearAllBubbles = 0, Timer = 1, CollectObjects = 2, BirdEscape = 3 };

constexpr std::string_view ToString(LevelObjectiveType v) {
    switch (v) {
    case LevelObjectiveType::ClearAllBubbles: return "ClearAllBubbles";
    case LevelObjectiveType::Timer: return "Timer";
    case LevelObjectiveType::CollectObjects: return "CollectObjects";
    case LevelObjectiveType::BirdEscape: return "BirdEscape";
    }
    return "";
}

// What the continue popup shows for the first goal when a level is lost.
struct ContinuePopupTexts {
    std::string header;
    std::string description;
};

class LevelGoal {
public:
    virtual ~LevelGoal() = default;

    virtual LevelObjectiveType GetLevelType() const = 0;
    // Met for this attempt; asked at the end of every turn.
    virtual bool IsComplete(const GameState& state) const = 0;
    virtual std::string objectiveDescription() const = 0;
    virtual std::string objectiveHeader() const = 0;
    // A near text when the goal was almost met, else a far one.
    virtual ContinuePopupTexts getContinuePopupText(const GameState& state) const = 0;

protected:
    LevelGoal() = default;
    LevelGoal(const LevelGoal&) = default;
    LevelGoal& operator=(const LevelGoal&) = default;
};

class ClearBubblesGoal : public LevelGoal {
public:
    LevelObjectiveType GetLevelType() const override { return LevelObjectiveType::ClearAllBubbles; }
    bool IsComplete(const GameState& state) const override;
    std::string objectiveDescription() const override { return "Clear all Bubbles"; }
    std::string objectiveHeader() const override { return "CLEAR"; }
    ContinuePopupTexts getContinuePopupText(const GameState& state) const override;

    template <class Self, class Visit> static void JsonFields(Self&, Visit&) {}
};

class TimerGoal : public LevelGoal {
public:
    int32_t Speed = 0;  // the board's descent in thousandths of a row per frame

    LevelObjectiveType GetLevelType() const override { return LevelObjectiveType::Timer; }
    bool IsComplete(const GameState& state) const override;
    std::string objectiveDescription() const override { return "Stop the Bubbles"; }
    std::string objectiveHeader() const override { return "INCOMING"; }
    ContinuePopupTexts getContinuePopupText(const GameState& state) const override;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("Speed", self.Speed);
    }
};

class CollectCollectablesGoal : public LevelGoal {
public:
    CollectableBubbleType collectibleType = CollectableBubbleType::Recipe;
    int32_t Amount = 0;

    LevelObjectiveType GetLevelType() const override { return LevelObjectiveType::CollectObjects; }
    bool IsComplete(const GameState& state) const override;
    std::string objectiveDescription() const override { return "Collect all Recipes"; }
    std::string objectiveHeader() const override { return "COLLECT"; }
    ContinuePopupTexts getContinuePopupText(const GameState& state) const override;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("collectibleType", self.collectibleType);
        visit("Amount", self.Amount);
    }
};

class BirdEscapeGoal : public LevelGoal {
public:
    LevelObjectiveType GetLevelType() const override { return LevelObjectiveType::BirdEscape; }
    bool IsComplete(const GameState& state) const override;
    std::string objectiveDescription() const override { return "Help the Bird Escape"; }
    std::string objectiveHeader() const override { return "HELP"; }
    ContinuePopupTexts getContinuePopupText(const GameState& state) const override;

    template <class Self, class Visit> static void JsonFields(Self&, Visit&) {}
};

}  // namespace Vorrendal
