#pragma once
// The in-game booster buttons beside the board. None can be used yet: every button is hidden.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Vorrendal {

struct GameConfiguration;
struct LevelInfo;

class InGameBoostersWidget : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> buttons;  // by IGBBubbleType

    void Initialize(const GameConfiguration* gameConfig, const std::shared_ptr<LevelInfo>& levelInfo);
};

}  // namespace Vorrendal
