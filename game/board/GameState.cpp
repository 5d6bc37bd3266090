#include "game/board/GameState.h"

#include <utility>

namespace Vorrendal {

namespace {
// Every value of the enumeration, so the record always holds a key for each.
constexpr CollectableBubbleType kCollectableTypes[] = {CollectableBubbleType::Recipe};
}  // namespace

GameState::GameState(std::shared_ptr<Vorrendal::Level> lvl) : level(std::move(lvl)) {
    EventManager::RegisterListener<CollectablesCollectedEvent>(this);
    Reset();
}

void GameState::Reset() {
    Score = 0;
    for (auto& entry : CollectedCollectables) entry.second = 0;
    for (CollectableBubbleType type : kCollectableTypes) CollectedCollectables[type] = 0;
}

void GameState::HandleEvent(CollectablesCollectedEvent evt) { CollectedCollectables[evt.Type] += evt.Amount; }

int32_t GameState::Collected(CollectableBubbleType type) const {
    auto it = CollectedCollectables.find(type);
    return it == CollectedCollectables.end() ? 0 : it->second;
}

}  // namespace Vorrendal
