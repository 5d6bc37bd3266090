#pragma once
// The game's analytics events. Nothing is sent yet: each event is written to the log as
// "Analytics: <event> <name>=<value> ...", which is also what tests read.

#include <string>
#include <utility>
#include <vector>

namespace Vorrendal {

class Analytics {
public:
    Analytics() = delete;

    using Parameters = std::vector<std::pair<std::string, int>>;

    static inline bool enableAnalytics = true;

    // For the stored next level, which the caller has already advanced.
    static void trackLevelUp(int bubblesLeft);
    // For the stored last failed level, which the caller stores first.
    static void trackLevelFailed(int bubblesLeftOnBoard);
    static void trackLevelStarted(int levelNumber);
    // A returning player's login.
    static void trackLogin();
    // A player new to the server; the id is not reported. A login follows.
    static void trackCreateRole(const std::string& userID);

private:
    static void Track(const std::string& eventName, const Parameters& parameters);
};

}  // namespace Vorrendal
