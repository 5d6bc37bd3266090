#include "game/play/InGameBoostersWidget.h"

namespace Vorrendal {

void InGameBoostersWidget::Initialize(const GameConfiguration* /*gameConfig*/,
                                      const std::shared_ptr<LevelInfo>& /*levelInfo*/) {
    for (const auto& button : buttons)
        if (engine::GameObject* object = button.Get()) object->SetActive(false);
}

}  // namespace Vorrendal
