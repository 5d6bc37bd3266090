#pragma once
// The notice that names the level's objective before play; it closes itself.

#include <memory>
#include <string>

#include "game/play/TimedNotice.h"

namespace Vorrendal {

struct LevelInfo;

class LevelObjectivePopup : public TimedNotice {
public:
    static constexpr const char* kTemplatePath = "Popups/LevelObjectivePopup";

    LevelObjectivePopup();
    // What the notice says for the level's first goal.
    void SetGoals(const std::shared_ptr<LevelInfo>& levelInfo);
    const std::string& Caption() const { return caption_; }

private:
    std::string caption_;
};

}  // namespace Vorrendal
