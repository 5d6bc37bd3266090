#include "game/social/Analytics.h"

#include <string>

#include "engine/core/Log.h"
#include "game/data/PPLevelData.h"

namespace Vorrendal {

void Analytics::trackLevelUp(int bubblesLeft) {
    const int level = PPLevelData::getNextLevel();
    Track("af_levelup", {{"level", level}});
    // The attribution network counts these milestones as events of their own.
    if (level == 2 || level == 3 || level == 5 || level == 10) {
        std::string milestone = "af_levelup_";
        milestone += std::to_string(level);
        Track(milestone, {});
    }
    Track("fb_mobile_level_achieved", {{"fb_level", level}});
    Track("vx_level_completed", {{"level", level - 1}, {"bubbles_left", bubblesLeft}});
}

void Analytics::trackLevelFailed(int bubblesLeftOnBoard) {
    Track("vx_level_failed", {{"level", PPLevelData::getLastLevelFailed()}, {"bubbles_left_on_board", bubblesLeftOnBoard}});
}

void Analytics::trackLevelStarted(int levelNumber) { Track("vx_level_started", {{"level", levelNumber}}); }

void Analytics::trackLogin() { Track("af_login", {}); }

void Analytics::trackCreateRole(const std::string& /*userID*/) {
    Track("af_createrole", {});
    trackLogin();
}

void Analytics::Track(const std::string& eventName, const Parameters& parameters) {
    std::string line = "Analytics: ";
    line += eventName;
    for (const auto& [name, value] : parameters) {
        line += ' ';
        line += name;
        line += '=';
        line += std::to_string(value);
    }
    engine::Log::Info(line);
}

}  // namespace Vorrendal
