#pragma once
// The notice that names the level's objective before play, with the dimming panel; it closes
// itself after a few seconds and the level screen goes on from its close.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Notice.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frame/Popup.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

struct LevelInfo;

class LevelObjectivePopup : public Popup {
public:
    static constexpr const char* kTemplatePath = "Popups/LevelObjectivePopup";

    engine::Ref<engine::ui::Text> txtObjectiveDescription;
    engine::Ref<engine::ui::Text> txtObjectiveHeader;
    engine::Ref<engine::ui::Image> imageObjective;
    // One icon per objective kind, indexed by its value.
    std::vector<std::string> spritesObjectives;

    // Raised each time a notice starts, before its wait runs.
    static engine::Notice<> LevelObjectiveShown;

    // Shows the level's first goal.
    void SetGoals(const std::shared_ptr<LevelInfo>& levelInfo);

protected:
    void OnStarted() override;

private:
    engine::Routine AutoKill();
};

}  // namespace Vorrendal
