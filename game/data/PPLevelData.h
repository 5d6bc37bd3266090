#pragma once
// Stored progress of the levels.

namespace Vorrendal {

class PPLevelData {
public:
    // Set by the win popup when it starts the next level, cleared by the start popup; never stored.
    static inline bool isNextLevelCall = false;

    static int getNextLevel();  // the highest unlocked level
    static void setNextLevel(int levelNumber);
    static int getLastPlayedLevel();
    static void setLastPlayedLevel(int levelNumber);
    static int getLevelStars(int levelNumber);
    static void setLevelStars(int levelNumber, int stars);  // the caller keeps the best
    static int GetHighScore(int level);
    static void SetHighScore(int level, int score);  // the caller keeps the best
    static bool getGoldenPinStatusForLevel(int levelNumber);
    static void setGoldenPinStatusForLevel(int levelNumber);
    static bool getGoldenPinAnimation(int levelNumber);
    static void setGoldenPinAnimation(int levelNumber);
    // True (a first attempt) unless the stored value is exactly 1.
    static bool getLevelAttemptStatus(int levelNumber);
    static void setLevelAttemptStatus(int levelNumber);
    static bool getUnlockedNextLevel();
    static void setUnlockedNextLevel(bool isUnlocked);
    static bool getLastLevelStarAnimationCompleted();
    static void setLastLevelStarAnimationCompleted(bool isCompleted);
    static int getLastLevelFailed();
    static void setLastLevelFailed(int levelNumber);
    static int getLastLevelAttempted();
    static void setLastLevelAttempted(int levelNumber);
    static int getTemporaryPreviousLevelStar();
    static void setTemporaryPreviousLevelStar(int stars);
    static bool getComingSoonPopupStatus();
    static void setComingSoonPopupStatus(bool status);
};

}  // namespace Vorrendal
