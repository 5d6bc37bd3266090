#pragma once
// A test player for whole levels in the real level scene: it looks where a shot would settle for
// a fan of aim points (the shooter's own prediction), shoots where the launcher's colour makes the
// largest group, through scripted touches, and reports how the level ended.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "tests/support/TestRig.h"

namespace Vorrendal {
class GameScreen;
}

namespace testing_support {

class GreedyPlayer {
public:
    struct Outcome {
        bool started = false;  // the start chain reached play
        bool ended = false;    // a win or a loss within the time allowed
        bool won = false;
        int shots = 0;
        int shotsLeft = 0;  // at the end
        int score = 0;
        int stars = 0;      // from the record's thresholds and the final score
    };
    // One aim point and what it promises.
    struct Choice {
        engine::Vec2 screenPoint{};
        int row = -1;
        int column = -1;
        int group = 0;  // the shot's colour group if it settles there, the shot included
        int bounces = 0;  // wall points on the path
    };

    explicit GreedyPlayer(TestRig& rig) : rig_(rig) {}

    // The level screen of the loaded scene; null before it exists.
    static Vorrendal::GameScreen* Screen();
    // The best aim point for the launcher's current colour, if any point leads anywhere.
    std::optional<Choice> Choose() const;
    // Every aim point of the fan that leads to a cell, in fan order.
    std::vector<Choice> Candidates() const;
    // Plays the loaded level to its end, shooting each time a shot is possible.
    Outcome Play(double maxSeconds = 900);

    // Loads "GameScreen" on level `levelNumber` of the packed content with a fixed seed, as the
    // program does on start: the level is stored as the last played one and its colour order
    // shuffled and stored first.
    static bool LoadLevel(TestRig& rig, int levelNumber, uint64_t seed);

private:
    void Shoot(engine::Vec2 point);
    TestRig& rig_;
};

}  // namespace testing_support
