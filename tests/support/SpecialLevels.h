#pragma once
// Fixture levels holding every special and blocker, as board pictures for a test's own chapter:
// whole-level tests, the window rig and the content check play them through the packed loader.

#include <vector>

#include "tests/support/PictureChapter.h"

namespace testing_support {

// The place of each in the list the levels come in (level number = place + 1).
enum class SpecialLevel {
    Bombs,            // bombs, horizontal bombs, iron
    Blasts,           // line blast, fire crackers, tint bomb, colour bomb
    Webs,             // webbed bubbles, web cells, iron
    TimerWings,       // a timer level with winged bubbles
    BirdChameleons,   // a bird-escape level with chameleons and wings
    CollectChameleons,  // recipes to collect among chameleons
    WingsChameleon,   // a winged bubble under a red group, and a chameleon
};

inline int LevelNumber(SpecialLevel level) { return static_cast<int>(level) + 1; }

inline std::vector<PictureLevel> SpecialFixtureLevels() {
    std::vector<PictureLevel> levels;
    levels.push_back(PictureLevel::Of(R"(
R R G G B B Y Y P P R
 R Sb G G B Sh Y P P R
G G I B B Y Y I P R R
 G B B Y Y P P R R G
B B Y Y P P R R G G B
 B Y Sb P P R Sh G B B
)"));
    // Each special hangs in the lowest row, where a shot reaches it.
    levels.push_back(PictureLevel::Of(R"(
Y Y P P R R G G B B Y
 Y P P R R G G B B Y
P P R R G G B B Y Y P
 Sd . Sf . . St . Sc . .
)"));
    levels.push_back(PictureLevel::Of(R"(
G G B B Y Y P P R R G
 G Bw B Y Yw P P R R G
I B B Y I Y P P R W G
 B Bw Y Y P Pw R R G G
B Y Y P P R R G G B B
)"));
    PictureLevel timer = PictureLevel::Of(R"(
R R G G B B Y Y P P R
 R G Gf B B Y Yf P P R
G G B B Yf Y P P R R G
 G B Bf Y Y P P Rf R G
B B Y Y P P R R G G B
)");
    timer.timerSpeed = 20;
    levels.push_back(timer);
    PictureLevel bird = PictureLevel::Of(R"(
R C G G B B Y C P P R
 R G Gf B C Y Y P P R
G C B B Y Y P Pf R R G
 G B B C Y P P R R G
B B Y Yf P C R R G G B
)");
    bird.birdEscape = true;
    bird.colours = {Vorrendal::ColorBubbleType::Red, Vorrendal::ColorBubbleType::Green,
                    Vorrendal::ColorBubbleType::Blue, Vorrendal::ColorBubbleType::Yellow,
                    Vorrendal::ColorBubbleType::Purple};
    levels.push_back(bird);
    PictureLevel collect = PictureLevel::Of(R"(
R K G G B B K Y P P R
 R C G B B Y Y P C P
G G B C Y Y P P R R G
 G B B Y Y C P R R G
)");
    collect.collectRecipes = 2;
    levels.push_back(collect);
    // A shot beside (1, 0) pops the reds that hold the winged blue up.
    levels.push_back(PictureLevel::Of(R"(
R R R G G B B Y Y P C
 R R G G B B Y Y P P
. Bf . . . . . . . . .
)"));
    return levels;
}

}  // namespace testing_support
