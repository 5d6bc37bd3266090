#pragma once
// Stored lives: the count, the next life's moment and the end of unlimited lives.

#include <cstdint>
#include <string>

namespace Vorrendal {

class PPLivesData {
public:
    // Before any count is stored the player has the configured maximum.
    static int getLivesCount();
    static void setLivesCount(int count);  // dropped while unlimited lives run
    // The next life's moment as a 64-bit date-time value in decimal.
    static std::string getNextLifeTime();
    static void setNextLifeTime(const std::string& timeToNextLife);

    // Active until the stored end moment, that moment included.
    static bool isUnlimitedLifeActive();
    // Extends a running grant by what is left of it; otherwise starts from now.
    static void AddOrSetUnlimitedLife(int duration);
    static int64_t remainingTime();  // seconds; negative once over
    static void setUnlimitedLifeEndTime(int seconds);  // now + seconds
    static int64_t getUnlimitedLifeEndTime();

    static constexpr const char* kDefaultNextLifeTime = "-8586032189287672718";
};

}  // namespace Vorrendal
